#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace Stonemere::Analytics {

// Where analytics events go, from the deployment settings (analytics.json in the config folder):
// the journal's size limit and kept files, and the collector the HTTP sender posts batches to
// (none when "endpoint" is empty, which turns that sender off).
class AnalyticsSettings {
 public:
  static constexpr const char* FileName = "analytics.json";

  std::uintmax_t JournalLimitBytes = 1 << 20;
  int JournalFilesKept = 3;
  std::string Endpoint;
  int BatchSize = 50;              // events per batch
  double BatchSeconds = 5.0;       // longest an event waits for its batch to fill
  double RetryFirstSeconds = 1.0;  // after a failed post; doubles each time
  double RetryLongestSeconds = 300.0;

  // A missing file keeps the defaults. A malformed file keeps them all and returns false, the
  // error naming the file, the field and the problem.
  bool Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace Stonemere::Analytics
