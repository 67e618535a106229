/*
 * Tests the key and value store kept in a JSON file: typed reads with fallbacks, saving, and what
 * happens to a file that cannot be used. Stores are opened in inner scopes because closing one
 * writes pending changes, and a second store on the same path then plays the next start of the
 * program. Warnings are read through a log capture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/services/Preferences.h"

namespace Stonemere {
namespace {

using Testing::TempFolder;

// The temporary stream closes at the end of the statement, so the text is on disk before a store
// opens the file.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Finds files by the ".damaged" mark anywhere in the name, so the rest of the name is free to
// vary.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().find(".damaged") != std::string::npos) found.push_back(entry.path());
  return found;
}

bool WarnedAbout(const LogCapture& log, const std::string& part) {
  for (const LogLine& line : log.Lines())
    if (line.Level == LogLevel::Warning && line.Text.find(part) != std::string::npos) return true;
  return false;
}

TEST(PreferencesTest, EveryTypeSurvivesASaveAndANewStart) {
  TempFolder folder("prefs");
  const auto file = folder.Path() / "preferences.json";
  {
    Preferences prefs(file);
    prefs.SetInt("interstitialAds_Interval", -45);
    prefs.SetFloat("taichi_Threshold", 0.01f);
    prefs.SetFloat("Total_Revenue", 1234.5678f);
    prefs.SetString("DeviceId", "a \"quoted\" \xc3\xa9 text");
    prefs.SetBool("Offline", true);
    prefs.Save();
  }
  Preferences again(file);
  EXPECT_EQ(again.GetInt("interstitialAds_Interval"), -45);
  EXPECT_EQ(again.GetFloat("taichi_Threshold"), 0.01f);
  EXPECT_EQ(again.GetFloat("Total_Revenue"), 1234.5678f);
  EXPECT_EQ(again.GetString("DeviceId"), "a \"quoted\" \xc3\xa9 text");
  EXPECT_TRUE(again.GetBool("Offline"));
  // Written as a person would read it: the float's shortest text, not its double's.
  std::string text, error;
  ASSERT_TRUE(AtomicFile::Read(file, text, error));
  // The line break right after the number means no comma follows, so this has to be the last
  // entry, as taichi_Threshold is when keys are sorted by byte value. Written as a double, 0.01f
  // would begin 0.00999.
  EXPECT_NE(text.find("0.01\n"), std::string::npos) << text;
}

TEST(PreferencesTest, MissingKeysAndOtherTypesGiveTheFallback) {
  Preferences prefs;
  prefs.SetString("text", "12");
  prefs.SetInt("whole", 3);
  prefs.SetFloat("float", 2.5f);
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("missing", "x"), "x");
  EXPECT_TRUE(prefs.GetBool("missing", true));
  // Text is not parsed into a number, and in the next check 2.5 is not cut to 2; both give the
  // fallback.
  EXPECT_EQ(prefs.GetInt("text", 1), 1);
  EXPECT_EQ(prefs.GetInt("float", 1), 1);
  EXPECT_EQ(prefs.GetFloat("whole"), 3.0f);  // a whole number is a float too
  EXPECT_FALSE(prefs.GetBool("whole"));
  // The set is ignored and the earlier 2.5 stays.
  prefs.SetFloat("float", std::numeric_limits<float>::quiet_NaN());  // a file cannot hold it
  EXPECT_EQ(prefs.GetFloat("float"), 2.5f);
  prefs.DeleteKey("whole");
  EXPECT_FALSE(prefs.HasKey("whole"));
}

TEST(PreferencesTest, ADamagedFileIsKeptAsideAndTheDefaultsAreUsed) {
  struct Case {
    const char* text;
    const char* problem;  // in the warning, after the file's name
    int kept;             // what "good" reads afterwards
  };
  // Text that is not a JSON object loses everything, so "good" reads 0. A single bad entry costs
  // only itself, and "good" stays 5. 99999999999 is beyond the int limit of 2147483647, and 1e300
  // is beyond what a float can hold. An empty file counts as damaged, unlike a missing one.
  const Case cases[] = {
      {"{\"good\": 5, \"bad\": ", "not valid JSON", 0},
      {"[1, 2]", "must be an object", 0},
      {"{\"good\": 5, \"bad\": [1]}", "bad: must be", 5},
      {"{\"good\": 5, \"bad\": 99999999999}", "bad: must be", 5},
      {"{\"good\": 5, \"bad\": 1e300}", "bad: must be", 5},
      {"", "not valid JSON", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFolder folder("prefs-damaged");
    const auto file = folder.Path() / "preferences.json";
    WriteText(file, c.text);
    // Started before the store, because the warnings are written while its constructor reads the
    // file.
    LogCapture log;
    {
      Preferences prefs(file);
      EXPECT_EQ(prefs.GetInt("good"), c.kept);
      EXPECT_EQ(prefs.GetInt("bad", -1), -1);
      EXPECT_TRUE(WarnedAbout(log, file.string() + ": " + c.problem));
    }
    // The damaged text is kept as it was, never overwritten.
    const auto aside = SetAside(folder.Path());
    // Checked after the store has closed, so its closing step is covered too. Exactly one copy is
    // expected, even when the good entries were kept.
    ASSERT_EQ(aside.size(), 1u);
    std::string text, error;
    ASSERT_TRUE(AtomicFile::Read(aside[0], text, error));
    EXPECT_EQ(text, c.text);
  }
}

TEST(PreferencesTest, NoFileMeansDefaultsAndNothingWrittenUntilAChange) {
  TempFolder folder("prefs-none");
  const auto file = folder.Path() / "preferences.json";
  LogCapture log;
  {
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("banner_enable", 1), 1);
    // Nothing was set, so Save has nothing to write and creates no file.
    prefs.Save();
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(log.Lines().empty());
  {
    Preferences prefs(file);
    prefs.SetInt("banner_enable", 0);
  }  // what changed is written when the store goes, without a Save
  EXPECT_EQ(Preferences(file).GetInt("banner_enable", 1), 0);
}

}  // namespace
}  // namespace Stonemere
