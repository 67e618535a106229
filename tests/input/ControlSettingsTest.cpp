/*
 * Checks that control settings survive a save and a load, and what a load makes of a missing or
 * faulty file. Each test gets a folder of its own under the system's temporary directory, removed
 * when it ends. The tests save settings or write raw text there, load it, and compare the values,
 * the warning in the log and the file itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "input/ControlSettings.h"
#include "platform/engine/Log.h"

namespace Stonemere {
namespace {

class ControlSettingsTest : public ::testing::Test {
 protected:
  // The test's name is part of the path, so tests running side by side do not share or delete each
  // other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("stonemere-controls-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Must stay below dir, because members are initialised in the order of their declaration.
  std::filesystem::path file = dir / ControlSettings::FileName;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    Log::SetEchoToStderr(false);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    // The echo switch is shared by the whole process, so it is turned on again for the tests that
    // follow.
    Log::SetEchoToStderr(true);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it.
  void Write(const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(ControlSettingsTest, SavedSettingsComeBack) {
  EXPECT_EQ(ControlSettings::Load(file).MouseSensitivity, 1.0f) << "no file: defaults";
  ControlSettings settings;
  settings.MouseSensitivity = 2.5f;
  settings.InvertY = true;
  ASSERT_TRUE(settings.Save(file));
  const ControlSettings loaded = ControlSettings::Load(file);
  EXPECT_EQ(loaded.MouseSensitivity, 2.5f);
  EXPECT_TRUE(loaded.InvertY);
}

TEST_F(ControlSettingsTest, BadFilesGiveDefaultsAndAWarningNamingTheFileAndStayUntouched) {
  struct Case {
    const char* Text;
    const char* Warning;
    float Sensitivity;
    bool InvertY;
  };
  // A fault in one field leaves the other alone: "fast" falls back to 1.0 while the true beside it
  // is still taken. A number out of range goes to the nearer limit and not to the default, so 1000
  // becomes 10.
  for (const Case& c : {Case{"{ broken", "not valid JSON", 1.0f, false},
                        Case{R"({"mouseSensitivity": "fast", "invertY": true})", "\"mouseSensitivity\" is not a number", 1.0f, true},
                        Case{R"({"mouseSensitivity": 3, "invertY": 1})", "\"invertY\" is not true or false", 3.0f, false},
                        Case{R"({"mouseSensitivity": 1000})", "\"mouseSensitivity\" 1000 is outside 0.05 to 10; using 10",
                             ControlSettings::MaxSensitivity, false},
                        Case{R"({"mouseSensitivity": 0.001, "invertY": true})", "\"mouseSensitivity\" 0.001 is outside 0.05 to 10; using 0.05",
                             ControlSettings::MinSensitivity, true}}) {
    Write(c.Text);
    // A new capture for each case, so that the count of one line below covers this load alone.
    LogCapture log;
    const ControlSettings loaded = ControlSettings::Load(file);
    EXPECT_EQ(loaded.MouseSensitivity, c.Sensitivity) << c.Text;
    EXPECT_EQ(loaded.InvertY, c.InvertY) << c.Text;
    if (*c.Warning) {
      ASSERT_EQ(log.Lines().size(), 1u) << c.Text;
      EXPECT_NE(log.Lines()[0].Text.find(file.string()), std::string::npos);
      EXPECT_NE(log.Lines()[0].Text.find(c.Warning), std::string::npos) << log.Lines()[0].Text;
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.Text) << "the file is kept";
  }
}

}  // namespace
}  // namespace Stonemere
