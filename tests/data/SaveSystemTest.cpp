/*
 * Follows a player's record through saving and loading on disk, including what happens when files
 * are damaged, missing or left over. A save is an IV of 16 bytes followed by the encrypted JSON
 * text, and the file it replaces becomes the .bak. Loading falls back to that backup when the main
 * file cannot be used, and moves unreadable files aside under a .corrupt- name. SaveSystem keeps
 * its folder and key as shared state, so the fixture sets both before each test and the tests of
 * SaveKey work without it. The log is captured because it is where the reason for a failed load
 * appears.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ConfigFolder.h"
#include "platform/engine/Log.h"

using namespace Stonemere;

namespace {
// The result is dereferenced without a check while the program starts, so this must stay a text of
// exactly 32 hexadecimal digits.
const SaveKey TestKey = *SaveKey::FromHex("000102030405060708090a0b0c0d0e0f");

// Besides plain members the record has a list of items and a list nested inside another, so
// comparing two records also covers the nested parts.
UserData Record(const std::string& name, float gold) {
  UserData record;
  record.NameUser = name;
  record.Gold = gold;
  record.Level = 1;
  record.ItemDatas = {{0, "Stone", 300}};
  UserData::AutoBuildingSaving placed;
  placed.BitIndexRemaining = {1, 2, 3};
  record.AutoBuildingSavings = {placed};
  return record;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::string bytes, error;
  EXPECT_TRUE(AtomicFile::Read(file, bytes, error)) << error;
  return bytes;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file, bytes, error)) << error;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // A directory is listed in no particular order; sorting makes the result comparable with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Works on its own copy, so the caller's bytes stay intact. XOR with a value other than zero
// always changes the byte; the position must be inside the text.
std::string FlipByte(std::string bytes, std::size_t at) {
  bytes[at] = char(bytes[at] ^ 0x5a);
  return bytes;
}

// Log lines carry paths and times; the tests look for the part that matters.
bool HasLine(const LogCapture& log, LogLevel level, const std::string& fragment) {
  for (const LogLine& line : log.Lines())
    if (line.Level == level && line.Text.find(fragment) != std::string::npos) return true;
  return false;
}

class SaveSystemTest : public ::testing::Test {
 protected:
  SaveSystemTest() : folder("save") {
    Log::SetEchoToStderr(false);
    // The path and key belong to SaveSystem and not to an object, so each test points them at its
    // own temporary folder before it saves or loads.
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(TestKey);
  }
  ~SaveSystemTest() override {
    Log::SetEchoToStderr(true);
    SaveSystem::ClearKey();
  }
  std::filesystem::path File() const { return folder.Path() / "SavesData" / "SaveData.dat"; }
  std::filesystem::path Backup() const { return folder.Path() / "SavesData" / "SaveData.dat.bak"; }
  // An empty result means that neither the save nor its backup gave a record.
  std::optional<UserData> Load() { return SaveSystem::LoadData<UserData>("SaveData"); }

  Testing::TempFolder folder;
  LogCapture log;
};
}  // namespace

TEST_F(SaveSystemTest, FirstStartHasNoRecordAndTheFirstSaveCreatesTheFile) {
  EXPECT_FALSE(Load());
  EXPECT_TRUE(log.Lines().empty()) << "a missing file is not an error";
  ASSERT_TRUE(SaveSystem::SaveData(Record("A", 1.0f), "SaveData"));
  // The first save has nothing to rotate, so there is no .bak, and no temporary file may be left
  // either.
  EXPECT_EQ(FilesIn(File().parent_path()), std::vector<std::string>{"SaveData.dat"});
  const std::string bytes = ReadBytes(File());
  // The smallest file is 32 bytes: 16 for the IV and one block of 16, because padding makes even a
  // short text fill a block. What follows the IV is a whole number of blocks.
  EXPECT_GE(bytes.size(), 32u);
  EXPECT_EQ((bytes.size() - 16) % 16, 0u);
  EXPECT_EQ(Load(), Record("A", 1.0f));
}

TEST_F(SaveSystemTest, EverySaveHasAFreshIvAndTheFileIsTheEncryptedText) {
  ASSERT_TRUE(SaveSystem::SaveData(Record("A", 1.0f), "SaveData"));
  const std::string first = ReadBytes(File());
  ASSERT_TRUE(SaveSystem::SaveData(Record("A", 1.0f), "SaveData"));
  const std::string second = ReadBytes(File());
  ASSERT_EQ(first.size(), second.size());
  // The record and key are the same both times, so the difference can only come from the IV. With
  // a repeated IV the two files would be identical.
  EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
  EXPECT_NE(first.substr(16), second.substr(16));

  std::string text, expected, error;
  ASSERT_TRUE(SaveSystem::Decrypt(first, TestKey, text, error)) << error;
  ASSERT_TRUE(UserDataJson::Write(Record("A", 1.0f), expected, error));
  EXPECT_EQ(text, expected);
  // These 22 characters show that the text is written in the compact form and that NameUser comes
  // before Gold.
  EXPECT_EQ(text.substr(0, 22), R"({"NameUser":"A","Gold")");
  ASSERT_TRUE(SaveSystem::Decrypt(second, TestKey, text, error)) << error;
  EXPECT_EQ(text, expected);
}

TEST_F(SaveSystemTest, TheReplacedFileIsKeptAsTheBackup) {
  ASSERT_TRUE(SaveSystem::SaveData(Record("first", 1.0f), "SaveData"));
  ASSERT_TRUE(SaveSystem::SaveData(Record("second", 2.0f), "SaveData"));
  UserData backup;
  std::string error;
  // The backup is decoded straight from its bytes, since Load() would return the main file while
  // that is readable.
  ASSERT_TRUE(SaveSystem::Decode(ReadBytes(Backup()), TestKey, backup, error)) << error;
  EXPECT_EQ(backup.NameUser, "first");
  EXPECT_EQ(Load()->NameUser, "second");
  EXPECT_EQ(FilesIn(File().parent_path()), (std::vector<std::string>{"SaveData.dat", "SaveData.dat.bak"}));
}

TEST_F(SaveSystemTest, ARecordJsonCannotHoldIsNotSavedAndTheOldFileStays) {
  ASSERT_TRUE(SaveSystem::SaveData(Record("good", 1.0f), "SaveData"));
  // The record must be turned into text before any file is touched: NaN has no JSON form, and a
  // failure after the rotation would have cost the good save.
  EXPECT_FALSE(SaveSystem::SaveData(Record("bad", std::numeric_limits<float>::quiet_NaN()), "SaveData"));
  EXPECT_TRUE(HasLine(log, LogLevel::Error, "Cannot save " + File().string() + ": the member Gold holds"));
  EXPECT_EQ(Load()->NameUser, "good");
}

// A damaged save is moved aside (never overwritten) and the backup stands in for it.
TEST_F(SaveSystemTest, AnUnreadableFileIsKeptAsideAndTheBackupLoads) {
  ASSERT_TRUE(SaveSystem::SaveData(Record("older", 1.0f), "SaveData"));
  ASSERT_TRUE(SaveSystem::SaveData(Record("newer", 2.0f), "SaveData"));
  const std::string good = ReadBytes(File());
  std::string wrongKey, badJson, error;
  ASSERT_TRUE(SaveSystem::Encode(Record("other", 0.0f), *SaveKey::FromHex("ffffffffffffffffffffffffffffffff"),
                                 wrongKey, error));
  // Encrypted with the right key, so decryption succeeds and the fault is found only when the text
  // is parsed.
  ASSERT_TRUE(SaveSystem::Encrypt("{\"Level\":", TestKey, badJson, error));

  // Cutting 5 bytes leaves a length that is not a whole number of blocks, while the IV alone has
  // no block at all. The later cases keep whole blocks and so get as far as decryption or parsing.
  const struct {
    const char* Name;
    std::string Bytes;
    const char* Problem;
  } damages[] = {
      {"cut short", good.substr(0, good.size() - 5), "cut short or damaged"},
      {"only the IV", good.substr(0, 16), "too short"},
      {"empty", "", "too short"},
      // Flipping a byte of the block before the last flips the padding byte itself.
      {"padding flipped", FlipByte(good, good.size() - 17), "does not decrypt"},
      // Another key mostly breaks the padding, but about one time in 256 the padding happens to
      // look right and the text is garbage instead.
      {"another key", wrongKey, "cannot be read: "},
      {"not a record", badJson, "not valid JSON"},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.Name);
    log.Clear();
    // Each round needs both files again, because the one before ended with its main file moved
    // aside. The second save turns "older" into the backup and leaves "newer" as the file to
    // damage.
    ASSERT_TRUE(SaveSystem::SaveData(Record("older", 1.0f), "SaveData"));
    ASSERT_TRUE(SaveSystem::SaveData(Record("newer", 2.0f), "SaveData"));
    WriteBytes(File(), damage.Bytes);

    const std::optional<UserData> loaded = Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->NameUser, "older");
    EXPECT_TRUE(HasLine(log, LogLevel::Error, "The save " + File().string() + " cannot be read: "));
    EXPECT_TRUE(HasLine(log, LogLevel::Error, damage.Problem)) << log.Lines().at(0).Text;
    EXPECT_TRUE(HasLine(log, LogLevel::Warning, "Loaded the backup save"));
    // Loading from the backup does not put a copy in the main file's place; that file comes back
    // with the next save.
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The damaged bytes are still there under a name that says what they are.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
      if (entry.path().filename().string().starts_with("SaveData.dat.corrupt-")) {
        EXPECT_EQ(ReadBytes(entry.path()), damage.Bytes);
        // Removed so that the next round counts only the file it produced itself.
        std::filesystem::remove(entry.path());
        ++kept;
      }
    EXPECT_EQ(kept, 1);
  }
}

TEST_F(SaveSystemTest, WithoutAGoodBackupANewPlayerStartsAndNothingIsLost) {
  // A single save leaves no backup, so the damaged file has nothing to stand in for it.
  ASSERT_TRUE(SaveSystem::SaveData(Record("only", 1.0f), "SaveData"));
  WriteBytes(File(), "garbage that is not a save at all");
  EXPECT_FALSE(Load());
  ASSERT_EQ(FilesIn(File().parent_path()).size(), 1u);
  EXPECT_TRUE(FilesIn(File().parent_path())[0].starts_with("SaveData.dat.corrupt-"));

  // Next start: the new player's save does not touch the kept file.
  ASSERT_TRUE(SaveSystem::SaveData(Record("new", 0.0f), "SaveData"));
  // The kept file and the new save make two. The main file was absent at the time of this save, so
  // no backup was made.
  EXPECT_EQ(FilesIn(File().parent_path()).size(), 2u);

  // A damaged backup is kept aside too, so a later save cannot rotate over it.
  ASSERT_TRUE(SaveSystem::SaveData(Record("new", 0.0f), "SaveData"));
  WriteBytes(File(), "x");
  WriteBytes(Backup(), "y");
  log.Clear();
  EXPECT_FALSE(Load());
  EXPECT_TRUE(HasLine(log, LogLevel::Error, "The backup save " + Backup().string() + " cannot be read either"));
  int kept = 0;
  for (const std::string& name : FilesIn(File().parent_path())) kept += name.find(".corrupt-") != std::string::npos;
  // One was kept by the first load and two, the main file and its backup, by this one. Their names
  // must differ, or one would replace another and the count would fall short.
  EXPECT_EQ(kept, 3);
}

TEST_F(SaveSystemTest, WhatAnInterruptedSaveLeftIsClearedAtLoad) {
  // Saving twice gives a backup as well, which shows that the clearing spares both real files.
  ASSERT_TRUE(SaveSystem::SaveData(Record("kept", 1.0f), "SaveData"));
  ASSERT_TRUE(SaveSystem::SaveData(Record("kept", 1.0f), "SaveData"));
  const std::filesystem::path folder = File().parent_path();
  WriteBytes(folder / "SaveData.dat.tmp123-456", "half a save");
  WriteBytes(folder / "SaveData.dat.bak.link", "half a backup");
  // Looks like a leftover but belongs to another save name, so it has to survive a load of
  // "SaveData".
  WriteBytes(folder / "Other.dat.tmp1-2", "not ours");
  EXPECT_EQ(Load()->NameUser, "kept");
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Other.dat.tmp1-2", "SaveData.dat", "SaveData.dat.bak"}));
}

TEST_F(SaveSystemTest, AMissingFileWithABackupLoadsTheBackup) {
  ASSERT_TRUE(SaveSystem::SaveData(Record("older", 1.0f), "SaveData"));
  ASSERT_TRUE(SaveSystem::SaveData(Record("newer", 1.0f), "SaveData"));
  std::filesystem::remove(File());
  EXPECT_EQ(Load()->NameUser, "older");
  // Logged as a warning that names the missing file, whereas a file that exists but cannot be read
  // is logged as an error.
  EXPECT_TRUE(HasLine(log, LogLevel::Warning, "is missing; trying its backup"));
}

TEST(SaveKey, ComesFromTheSettingsFileAndNeverShowsInMessages) {
  Testing::TempFolder folder("key");
  const std::string secret = "00112233445566778899aabbccddeeff";
  // The valid key is written in capitals here and in small letters in the text it is compared
  // with, so letter case must not matter. The refused keys have 30 digits, 34 digits, and 32
  // characters of which two are not hexadecimal.
  const struct {
    const char* Content;
    const char* Problem;  // empty: loads
  } cases[] = {
      {R"({"savedKey":"00112233445566778899AABBCCDDEEFF"})", ""},
      {R"({"savedKey":"00112233445566778899aabbccddee"})", "must be 32 hexadecimal digits"},
      {R"({"savedKey":"00112233445566778899aabbccddeeff00"})", "must be 32 hexadecimal digits"},
      {R"({"savedKey":"00112233445566778899aabbccddeegg"})", "must be 32 hexadecimal digits"},
      {R"({"savedKey":12})", "has no \"savedKey\" text"},
      {R"({"key":"00112233445566778899aabbccddeeff"})", "has no \"savedKey\" text"},
      {R"(["00112233445566778899aabbccddeeff"])", "is not a JSON object"},
      {R"({"savedKey":"00112233445566778899aabbccddeeff")", "is not a JSON object"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = folder.Path() / "save.json";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, c.Content, error));
    const std::optional<SaveKey> key = SaveKey::Load(file, error);
    if (*c.Problem == '\0') {
      ASSERT_TRUE(key) << error;
      EXPECT_EQ(key->Bytes, SaveKey::FromHex(secret)->Bytes);
      continue;
    }
    EXPECT_FALSE(key) << c.Content;
    EXPECT_NE(error.find(c.Problem), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    // Looks for just the first eight digits, so a message that showed only part of the key would
    // fail too.
    EXPECT_EQ(error.find("00112233"), std::string::npos) << "the key must not be shown: " << error;
  }
  std::string error;
  EXPECT_FALSE(SaveKey::Load(folder.Path() / "absent.json", error));
  EXPECT_NE(error.find("absent.json"), std::string::npos);
}

// Reads the file in the configuration folder instead of a temporary one, so a missing or malformed
// setting fails here, with the reason printed.
TEST(SaveKey, TheShippedSettingHoldsAKey) {
  std::string error;
  EXPECT_TRUE(SaveKey::Load(ConfigFolder::File(SaveKey::FileName), error))
      << error;
}
