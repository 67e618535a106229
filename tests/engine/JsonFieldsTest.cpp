// The one field reader of content and settings files: every refusal reads
// "<file>: <field path>: <problem>", and no number is converted into a type that cannot hold it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/engine/JsonFields.h"

namespace Stonemere {
namespace {

// Runs `read` over the object parsed from `text` in "f.json" and gives back its refusal.
std::string Refusal(const std::string& text, const std::function<void(const JsonFields&)>& read) {
  // Parsing, the root check and `read` all sit inside the try, so a refusal from whichever comes
  // first is returned. Other exceptions pass through and fail the test. An empty result means
  // nothing was refused.
  try {
    const nlohmann::json document = JsonFields::Parse(text, "f.json");
    read(JsonFields::Root(document, "f.json"));
  } catch (const JsonFields::Error& e) {
    return e.what();
  }
  return "";
}

// Each row gives a text, a reader to run on it and the start of the expected message. A row that
// is not refused fails too, because its empty result cannot equal the message.
TEST(JsonFields, RefusalsNameTheFileTheFieldPathAndTheProblem) {
  using R = std::function<void(const JsonFields&)>;
  // The second argument is the fallback for an absent field. These rows do have the field, so a
  // fallback must not hide a wrong value.
  const R count = [](const JsonFields& f) { f.Get<int>("Count", 0); };
  // A std::uint8_t holds 0..255, so the rows with 256 and -1 lie just outside at either end.
  const R small = [](const JsonFields& f) { f.Get<std::uint8_t>("Count", 0); };
  // The 1e300 below fits a double but not a float, whose largest value is about 3.4e38.
  const R scale = [](const JsonFields& f) { f.Get<float>("Scale", 1.0f); };
  // Eighty brackets that are never closed: the depth limit of 64 has to be reported, not the
  // broken syntax. The string must stay alive while `cases` points into it.
  const std::string deep(80, '[');
  const struct {
    const char* Text;
    R Read;
    const char* Message;
  } cases[] = {
      {"{", count, "f.json: not valid JSON"},
      {deep.c_str(), count, "f.json: nests arrays and objects deeper than 64 levels"},
      {"[1]", count, "f.json: expected an object"},
      {R"({"Count": "3"})", count, "f.json: Count: must be a whole number"},
      {R"({"Count": 3.5})", count, "f.json: Count: must be a whole number"},
      {R"({"Count": true})", count, "f.json: Count: must be a whole number"},
      // One past each bound of an int, written both ways, and far beyond.
      {R"({"Count": 2147483648})", count, "f.json: Count: is out of range"},
      {R"({"Count": -2147483649})", count, "f.json: Count: is out of range"},
      {R"({"Count": 2147483648.0})", count, "f.json: Count: is out of range"},
      {R"({"Count": 1e30})", count, "f.json: Count: is out of range"},
      {R"({"Count": 256})", small, "f.json: Count: is out of range"},
      {R"({"Count": -1})", small, "f.json: Count: is out of range"},
      {R"({"Scale": 1e300})", scale, "f.json: Scale: is out of range"},
      {R"({"Scale": [1]})", scale, "f.json: Scale: must be a number"},
      {R"({"On": 1})", [](const JsonFields& f) { f.Get<bool>("On", false); }, "f.json: On: must be true or false"},
      {R"({})", [](const JsonFields& f) { f.Need<std::string>("Name"); }, "f.json: Name: is missing"},
      {R"({"Level": 16})", [](const JsonFields& f) { f.Get<int>("Level", 0, 0, 15); }, "f.json: Level: must be 0..15"},
      {R"({"Depth": [9, 2]})",
       [](const JsonFields& f) {
         int lo = 0, hi = 0;
         f.Range("Depth", lo, hi);
       },
       "f.json: Depth: has its max below its min"},
      {R"({"Tint": [1, 2, 300]})", [](const JsonFields& f) { f.Get("Tint", Color32{}); },
       "f.json: Tint: must be [r, g, b(, a)] with whole numbers 0..255"},
      {R"({"Fog": {"Color": [0.5, "x", 1]}})", [](const JsonFields& f) { f.Object("Fog").Get("Color", Color{}); },
       "f.json: Fog.Color: must be a number"},
      {R"({"Fog": 3})", [](const JsonFields& f) { f.Object("Fog"); }, "f.json: Fog: must be an object"},
      {R"({"Biomes": {}})", [](const JsonFields& f) { f.Count("Biomes"); }, "f.json: Biomes: must be a list"},
      {R"({"Biomes": [{}, 7]})", [](const JsonFields& f) { f.Item("Biomes", 1); }, "f.json: Biomes[1]: expected an object"},
      {R"({"Biomes": [{"Name": "Desert", "Ores": [{"Depth": "deep"}]}]})",
       [](const JsonFields& f) {
         // The path in the message grows with every step down. An item with a Name shows it after
         // its index, as Biomes[0] ("Desert") does, while the ore has none and shows only Ores[0].
         int lo = 0, hi = 0;
         f.Item("Biomes", 0).Item("Ores", 0).Range("Depth", lo, hi);
       },
       "f.json: Biomes[0] (\"Desert\").Ores[0].Depth: must be [min, max]"},
  };
  // The parser's own detail may follow the message; nothing may come before it.
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.Text, c.Read).substr(0, std::strlen(c.Message)), c.Message) << c.Text;
}

TEST(JsonFields, ValuesThatFitAreReadAndAbsentFieldsKeepTheirFallback) {
  // Count and Low are the two ends of a 32-bit int, the last values accepted before the refusals
  // in the test above.
  const nlohmann::json document = JsonFields::Parse(
      R"({"Count": 2147483647, "Low": -2147483648, "Whole": 12.0, "Byte": 255, "Scale": 0.25, "On": true,
          "Depth": [2, 9], "Tint": [1, 2, 3], "Fog": {"Color": [0.5, 0.25, 1, 0.5]}})",
      "f.json");
  const JsonFields f = JsonFields::Root(document, "f.json");
  EXPECT_EQ(f.Get<int>("Count", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int as a literal, even with a
  // minus sign before it.
  EXPECT_EQ(f.Get<int>("Low", 0), -2147483647 - 1);
  // 12.0 has a decimal point but no fraction, so it counts as a whole number; 3.5 is refused
  // above.
  EXPECT_EQ(f.Get<int>("Whole", 0), 12);
  EXPECT_EQ(f.Get<std::uint8_t>("Byte", 0), 255);
  EXPECT_FLOAT_EQ(f.Get<float>("Scale", 1.0f), 0.25f);
  EXPECT_TRUE(f.Get<bool>("On", false));
  EXPECT_EQ(f.Get<int>("Absent", 7, 0, 10), 7);
  // Neither expected value is -1, so the checks show that Range wrote both ends.
  int lo = -1, hi = -1;
  f.Range("Depth", lo, hi);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 9);
  // An absent range leaves its outputs alone, so `hi` keeps the 9 read just before. Callers set
  // their defaults before the call.
  f.Range("Absent", lo, hi);
  EXPECT_EQ(hi, 9);
  // With three numbers the alpha becomes 255; the Fog colour next gives a fourth and keeps its
  // 0.5.
  EXPECT_EQ(f.Get("Tint", Color32{}), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(f.Object("Fog").Get("Color", Color{}), (Color{0.5f, 0.25f, 1.0f, 0.5f}));
  // An absent object reads like an empty one, so fields inside it give their fallback, and an
  // absent list has a count of 0. Callers need no check of their own first.
  EXPECT_EQ(f.Object("Absent").Get<int>("Count", 4), 4);
  EXPECT_EQ(f.Count("Absent"), 0u);
}

}  // namespace
}  // namespace Stonemere
