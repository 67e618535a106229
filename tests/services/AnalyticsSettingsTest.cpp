/*
 * Writes small settings texts to a temporary file, loads each into a fresh AnalyticsSettings and
 * checks the result, the message and the fields together. Loading is all or nothing: a refused
 * file leaves the defaults, even for fields that were valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "services/AnalyticsSettings.h"

namespace Stonemere {
namespace {

using Analytics::AnalyticsSettings;

TEST(AnalyticsSettings, ReadsTheCollectorAndLimitsAndRefusesABadFileNamingTheFieldWithAllDefaultsKept) {
  Testing::TempFolder folder("analytics-settings");
  const std::string file = (folder.Path() / AnalyticsSettings::FileName).string();
  // The third row has a valid endpoint beside batchSize 0, yet expects an empty endpoint and the
  // default 50: one bad field discards the whole file. In the fourth, the longest retry wait of 5
  // is below the first wait of 10.
  const struct {
    const char* Text;
    bool Loads;
    const char* Error;  // part of the message
    const char* Endpoint;
    int BatchSize;
  } cases[] = {
      {R"({"endpoint": "https://collector.example/events", "batchSize": 20, "journalFilesKept": 5})", true, "",
       "https://collector.example/events", 20},
      {"{}", true, "", "", 50},
      {R"({"endpoint": "https://collector.example/events", "batchSize": 0})", false, ": batchSize: must be 1..10000", "", 50},
      {R"({"retryFirstSeconds": 10, "retryLongestSeconds": 5})", false, ": retryLongestSeconds: must be", "", 50},
      {R"({"endpoint": 3})", false, ": endpoint: must be a text", "", 50},
      {"not json", false, file.c_str(), "", 50},
  };
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, c.Text, error));
    AnalyticsSettings settings;
    EXPECT_EQ(settings.Load(file, error), c.Loads) << c.Text;
    if (!c.Loads) {
      // Searching backwards from position 0 can only match at the start, so the message must begin
      // with the file's path.
      EXPECT_EQ(error.rfind(file, 0), 0u) << error;
      EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
    EXPECT_EQ(settings.Endpoint, c.Endpoint) << c.Text;
    EXPECT_EQ(settings.BatchSize, c.BatchSize) << c.Text;
  }
  // An absent file counts as a successful load with defaults, unlike one that exists but cannot be
  // parsed.
  AnalyticsSettings missing;
  std::string error;
  EXPECT_TRUE(missing.Load(folder.Path() / "absent.json", error));
  EXPECT_TRUE(missing.Endpoint.empty());
}

}  // namespace
}  // namespace Stonemere
