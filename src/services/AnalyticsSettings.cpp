/*
 * Reads the analytics settings from a JSON file into a separate object and copies that over this
 * one only after every field has been read. A parse or field error part-way through therefore
 * leaves the current values untouched, and the caller gets false with the reason in `error`.
 */
#include "services/AnalyticsSettings.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere::Analytics {

bool AnalyticsSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  try {
    const nlohmann::json root = JsonFields::Parse(text, file.string());
    const JsonFields fields = JsonFields::Root(root, file.string());
    AnalyticsSettings read;
    read.JournalLimitBytes = fields.Get<std::uintmax_t>("journalLimitBytes", JournalLimitBytes, 4096, std::uintmax_t(1) << 32);
    read.JournalFilesKept = fields.Get("journalFilesKept", JournalFilesKept, 1, 100);
    read.Endpoint = fields.Get<std::string>("endpoint", Endpoint);
    read.BatchSize = fields.Get("batchSize", BatchSize, 1, 10000);
    read.BatchSeconds = fields.Get("batchSeconds", BatchSeconds, 0.0, 3600.0);
    read.RetryFirstSeconds = fields.Get("retryFirstSeconds", RetryFirstSeconds, 0.001, 3600.0);
    // Has to follow the line above, because the first retry delay just read is the lower bound
    // here: with retryFirstSeconds at 10, the range is 10 to 86400.
    read.RetryLongestSeconds = fields.Get("retryLongestSeconds", RetryLongestSeconds, read.RetryFirstSeconds, 86400.0);
    *this = read;
  } catch (const JsonFields::Error& e) {
    error = std::string(e.what()) + "; the default analytics settings are used";
    return false;
  }
  return true;
}

}  // namespace Stonemere::Analytics
