// Every reader of a content, settings or save file refuses JSON nested far deeper than any of
// our files, with the file named, instead of recursing into it until the stack runs out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/JsonHelper.h"
#include "data/LevelData.h"
#include "data/SaveKey.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "input/ControlSettings.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/Log.h"
#include "platform/input/InputActionReader.h"
#include "platform/render/BlockTextureAtlas.h"
#include "platform/render/RenderSettings.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/WorldDefinition.h"
#include "world/EarthTerrain.h"

namespace Stonemere {
namespace {

// Far past the 64 levels that the refusal mentions, so a reader that recursed once per bracket
// could exhaust the stack here.
constexpr std::size_t Deep = 100000;

// Opens every bracket before closing them, so a depth of 1 or more gives valid JSON: Nested(3) is
// "[[[]]]". Nested(0) is empty text.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// `value` where a reader expects a name: the shape that once overflowed the stack.
std::string DeepDocument(std::size_t depth = Deep) {
  // The brackets start inside an object, an array and another object, so the deepest level is
  // depth + 3. The text is well formed throughout, which rules out a syntax error as the reason
  // for a refusal.
  return R"({"Parameters": [{"Name": )" + Nested(depth) + R"(}], "Textures": [], "Blocks": [], "Sounds": {}})";
}

// Runs one reader over `text` named `file` and gives back its refusal ("" when it took the text).
using Reader = std::function<std::string(const std::string& text, const std::filesystem::path& file)>;

// Serves the readers that take a path and not text, so the file must be written before `read`
// runs. A failed write is recorded as a test failure but `read` still runs: gtest's ASSERT macros
// cannot be used in a function that returns a value.
std::string ThroughFile(const std::string& text, const std::filesystem::path& file,
                        const std::function<std::string()>& read) {
  std::string error;
  EXPECT_TRUE(AtomicFile::Write(file, text, error)) << error;
  return read();
}

struct ReaderCase {
  const char* Name;
  Reader Read;
};

// The entries turn different ways of reporting (an error string, an exception, log lines) into the
// one string the test examines. Each call starts with fresh objects, so no case depends on an
// earlier one. A new JSON reader is only covered once it has an entry here.
const ReaderCase Readers[] = {
    {"animation controller",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       AnimatorController::Parse(text, file.string(), error);
       return error;
     }},
    {"content catalog",
     [](const std::string& text, const std::filesystem::path& file) {
       LevelData levels;
       std::string error;
       LevelData::LoadText(text, file.string(), levels, error);
       return error;
     }},
    {"world settings",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       // An empty block list will do, because the refusal expected here is about nesting and not
       // about block names.
       WorldDefinition().LoadText(text, file.string(), BlockTypeList(), error);
       return error;
     }},
    {"terrain settings",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       EarthTerrain().Configure(text, file.string(), BlockTypeList(), error);
       return error;
     }},
    {"block types",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       BlockTypeList().LoadText(text, file.string(), error);
       return error;
     }},
    {"sounds",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       SoundLibrary().LoadText(text, file.string(), error);
       return error;
     }},
    {"texture recipes",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       BlockTextureAtlas().LoadText(text, file.string(), error);
       return error;
     }},
    {"input actions",
     [](const std::string& text, const std::filesystem::path& file) {
       // This reader reports by throwing. Only JsonFields::Error is turned into a refusal; another
       // exception would leave the lambda and fail the test.
       try {
         InputActionReader::Read(text, file.string());
       } catch (const JsonFields::Error& e) {
         return std::string(e.what());
       }
       return std::string();
     }},
    {"display settings",
     [](const std::string& text, const std::filesystem::path& file) {
       return ThroughFile(text, file, [&] {
         std::string error;
         RenderSettings().Load(file, error);
         return error;
       });
     }},
    {"control settings",
     [](const std::string& text, const std::filesystem::path& file) {
       return ThroughFile(text, file, [&] {
         // The refusal is taken from the log, so the capture must exist before Load runs. The
         // lines are joined because the test only searches for fragments, whichever line holds
         // them.
         LogCapture log;
         ControlSettings::Load(file);
         std::string warnings;
         for (const LogLine& line : log.Lines()) warnings += line.Text;
         return warnings;
       });
     }},
    {"save-file key",
     [](const std::string& text, const std::filesystem::path& file) {
       return ThroughFile(text, file, [&] {
         std::string error;
         SaveKey::Load(file, error);
         return error;
       });
     }},
    // The record's own errors leave the file name to the save system, which adds it.
    {"player record",
     [](const std::string& text, const std::filesystem::path& file) {
       UserData record;
       std::string error;
       if (UserDataJson::Read(text, record, error)) return std::string();
       // The prefix stands in for what the save system adds, so for this entry the words about
       // depth are what the reader itself must supply.
       return file.string() + ": " + error;
     }},
    {"array wrapper",
     [](const std::string& text, const std::filesystem::path& file) {
       std::string error;
       if (JsonHelper::FromJson<std::int32_t>(text, error)) return std::string();
       return file.string() + ": " + error;
     }},
};

TEST(DeepJson, EveryReaderRefusesDeepNestingNamingTheFile) {
  Testing::TempFolder folder("deep-json");
  const std::string text = DeepDocument();
  for (const ReaderCase& reader : Readers) {
    const std::filesystem::path file = folder.Path() / "deep.json";
    const std::string error = reader.Read(text, file);
    EXPECT_NE(error.find(file.string()), std::string::npos) << reader.Name << ": " << error;
    // The number is written out here, so changing the limit or the wording of the refusal means
    // changing this line too. EXPECT rather than ASSERT lets the remaining readers run after one
    // fails.
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << reader.Name << ": " << error;
  }
}

TEST(DeepJson, NestingUpToTheLimitIsLeftToTheParser) {
  struct Case {
    std::string Text;
    bool Accepted;
  };
  // Objects and arrays count alike: the prefix {"a": [{"b": [ opens four levels, so Limit - 4 more
  // reach the limit exactly and Limit - 3 pass it by one. If the escaped quote were taken for the
  // end of its string, the 200 braces would be counted as open levels. The last case is not valid
  // JSON, yet it passes, since surplus closing brackets add no depth and are the parser's to
  // refuse.
  const Case cases[] = {
      {Nested(JsonNesting::Limit), true},
      {Nested(JsonNesting::Limit + 1), false},
      {R"({"a": [{"b": [)" + Nested(JsonNesting::Limit - 4) + "]}]}", true},
      {R"({"a": [{"b": [)" + Nested(JsonNesting::Limit - 3) + "]}]}", false},
      // Brackets in strings, escaped quotes included, are text.
      {R"(["\"[[[[", ")" + std::string(200, '{') + R"("])", true},
      {"[]" + std::string(3 * JsonNesting::Limit, ']'), true},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(JsonNesting::Check(c.Text, problem), c.Accepted) << c.Text.substr(0, 80);
    // `problem` is new for each case, so this also shows that accepted text leaves it empty and
    // refused text fills it.
    EXPECT_EQ(problem.empty(), c.Accepted);
  }
}

TEST(DeepJson, TheSaveRecordKeepsTheSameLimitInItsOwnParser) {
  // The record's parser counts the depth itself: a member nested to the limit is read (and
  // skipped), one level more is refused with the same words.
  const auto record = [](int depth) { return R"({"Gold": 5, "Extra": )" + Nested(depth - 1) + "}"; };
  UserData read;
  std::string error;
  // The record's own object is the first level, hence depth - 1 brackets inside it: a limit of 64
  // means one object and 63 arrays.
  EXPECT_TRUE(UserDataJson::Read(record(JsonNesting::Limit), read, error)) << error;
  EXPECT_EQ(read.Gold, 5);
  EXPECT_FALSE(UserDataJson::Read(record(JsonNesting::Limit + 1), read, error));
  // The whole message is compared, not a fragment, so the two depth checks cannot drift apart in
  // wording and no file name may slip into the record's error.
  EXPECT_EQ(error, JsonNesting::TooDeep());
}

}  // namespace
}  // namespace Stonemere
