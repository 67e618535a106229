#pragma once
#include <filesystem>
#include <memory>

namespace Stonemere {

class Engine;
namespace Analytics {
class AnalyticsJournal;
class TrackerController;
}  // namespace Analytics

// The senders analytics events go to for the whole run, and the one tracker that feeds them,
// added to the scene that survives scene loads. Outlives the engine, so the tracker never
// points at a sender that is gone; the senders write what they hold when they go.
class AnalyticsSenders {
 public:
  AnalyticsSenders(const std::filesystem::path& dataDir, const std::filesystem::path& settingsFile);
  ~AnalyticsSenders();

  Analytics::TrackerController& AddTracker(Engine& engine);

 private:
  std::unique_ptr<Analytics::AnalyticsJournal> _journal;
};

}  // namespace Stonemere
