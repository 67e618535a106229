/*
 * Creates the destinations for analytics events and the tracker that uses them. The constructor
 * always makes the journal, and adds the HTTP sender only when there is both an endpoint and a
 * client. AddTracker lends the tracker plain pointers to them, so this object has to stay alive
 * while the tracker may still send.
 */
#include "app/AnalyticsSenders.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "services/AnalyticsHttpSender.h"
#include "services/AnalyticsJournal.h"
#include "services/AnalyticsSettings.h"
#include "services/TrackerController.h"

namespace Stonemere {

AnalyticsSenders::AnalyticsSenders(const std::filesystem::path& dataDir, const std::filesystem::path& settingsFile,
                                   HttpClient* http) {
  Analytics::AnalyticsSettings settings;
  // A failed load is only a warning; construction goes on with the values the settings object then
  // holds.
  if (std::string error; !settings.Load(settingsFile, error)) Log::Warning(error);
  _journal = std::make_unique<Analytics::AnalyticsJournal>(
      Analytics::AnalyticsJournal::Settings{dataDir / "analytics", settings.JournalLimitBytes, settings.JournalFilesKept});
  if (settings.Endpoint.empty() || !http) return;
  _collector = std::make_unique<Analytics::AnalyticsHttpSender>(
      Analytics::AnalyticsHttpSender::Settings{dataDir / "analytics" / "outbox", settings.BatchSize, settings.BatchSeconds,
                                               settings.RetryFirstSeconds, settings.RetryLongestSeconds},
      Analytics::AnalyticsHttpSender::HttpPost(*http, settings.Endpoint));
}

// Defined here because deleting the owned senders needs their complete types.
AnalyticsSenders::~AnalyticsSenders() = default;

Analytics::TrackerController& AnalyticsSenders::AddTracker(Engine& engine, std::string userId) {
  GameObject& object = engine.Scenes().PersistentScene().CreateObject("TrackerController");
  // Inactive until the senders and user id are set, so the tracker is not activated half filled.
  object.SetActive(false);
  Analytics::TrackerController& tracker = object.AddComponent<Analytics::TrackerController>();
  tracker.Senders = {_journal.get()};
  tracker.UserId = std::move(userId);
  if (_collector) tracker.Senders.push_back(_collector.get());
  object.SetActive(true);
  return tracker;
}

}  // namespace Stonemere
