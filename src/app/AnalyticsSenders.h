#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Stonemere {

class Engine;
class HttpClient;
namespace Analytics {
class AnalyticsHttpSender;
class AnalyticsJournal;
class TrackerController;
}  // namespace Analytics

// The senders analytics events go to for the whole run (the journal, and the collector when the
// settings name one and there is an HTTP client), and the one tracker that feeds them, added to
// the scene that survives scene loads. Outlives the engine, so the tracker never points at a
// sender that is gone; the senders keep what they hold when they go.
class AnalyticsSenders {
 public:
  AnalyticsSenders(const std::filesystem::path& dataDir, const std::filesystem::path& settingsFile, HttpClient* http);
  ~AnalyticsSenders();

  // `userId`: the device's unique identifier, which every event carries.
  Analytics::TrackerController& AddTracker(Engine& engine, std::string userId);

 private:
  std::unique_ptr<Analytics::AnalyticsJournal> _journal;
  std::unique_ptr<Analytics::AnalyticsHttpSender> _collector;
};

}  // namespace Stonemere
