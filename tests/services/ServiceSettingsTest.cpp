/*
 * Checks how ServiceSettings reads its JSON file and builds the remote config address. One test
 * loads the real config, one writes broken texts to a temporary file and expects the faulty field
 * to be named with the earlier value kept, and one turns a source into a URL by text alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/TempFolder.h"
#include "platform/services/ServiceSettings.h"

namespace Stonemere {
namespace {

TEST(ServiceSettingsTest, TheShippedSettingsRead) {
  ServiceSettings settings;
  std::string error;
  // The config folder sits beside the content folder, hence the step up.
  const std::filesystem::path config = std::filesystem::path(STONEMERE_TEST_CONTENT) / ".." / "config";
  ASSERT_TRUE(settings.Load(config / ServiceSettings::FileName, error)) << error;
  EXPECT_FALSE(settings.RemoteConfigSource.empty());
  EXPECT_FALSE(settings.Offline);
  EXPECT_EQ(settings.ApplicationId, "com.stonemere.game");
}

TEST(ServiceSettingsTest, AFieldOfTheWrongShapeIsNamedAndNothingIsTaken) {
  struct Case {
    const char* text;
    const char* error;  // after "<file>: "
  };
  const Case cases[] = {
      {R"({"RemoteConfig": {"TimeoutMs": "10"}})", "RemoteConfig.TimeoutMs: must be a whole number"},
      {R"({"RemoteConfig": {"TimeoutMs": 0}})", "RemoteConfig.TimeoutMs: must be 1..600000"},
      {R"({"RemoteConfig": {"Source": "ftp://host/settings"}})", "RemoteConfig.Source: must be an http:// or https://"},
      {R"({"Reachability": {"Url": "host.example"}})", "Reachability.Url: must be an http:// or https:// address"},
      {R"({"Reachability": {"Offline": 1}})", "Reachability.Offline: must be true or false"},
      {R"({"Reachability": []})", "Reachability: must be an object"},
      {R"({"Store": {"ApplicationId": "com.game&rm -rf"}})", "Store.ApplicationId: must be letters, digits"},
      {R"({"Store": {"ApplicationId": ""}})", "Store.ApplicationId: must be letters, digits"},
      {R"({"RemoteConfig": )", "not valid JSON"},
  };
  Testing::TempFolder folder("service-settings");
  const auto file = folder.Path() / ServiceSettings::FileName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // Load reads it; reopening truncates what the previous case left.
    std::ofstream(file) << c.text;
    ServiceSettings settings;
    settings.RemoteConfigSource = "kept";
    std::string error;
    EXPECT_FALSE(settings.Load(file, error));
    // rfind from position 0 can match only at the start, so this is a prefix test and the message
    // may go on after the listed text.
    EXPECT_EQ(error.rfind(file.string() + ": " + c.error, 0), 0u) << error;
    EXPECT_EQ(settings.RemoteConfigSource, "kept");
  }
}

TEST(ServiceSettingsTest, AFileSourceBecomesAFileAddressInTheConfigFolder) {
  ServiceSettings settings;
  settings.RemoteConfigSource = "remote settings#1.json";
  EXPECT_TRUE(settings.RemoteConfigIsLocalFile());
  // The space becomes %20 and the # becomes %23; a bare # would begin a URL fragment and cut the
  // path short.
  EXPECT_EQ(settings.RemoteConfigUrl("/opt/game/config"), "file:///opt/game/config/remote%20settings%231.json");
  settings.RemoteConfigSource = "https://settings.example/v1?app=1";
  EXPECT_FALSE(settings.RemoteConfigIsLocalFile());
  EXPECT_EQ(settings.RemoteConfigUrl("/opt/game/config"), "https://settings.example/v1?app=1");
}

}  // namespace
}  // namespace Stonemere
