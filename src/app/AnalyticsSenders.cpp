#include "app/AnalyticsSenders.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "services/AnalyticsJournal.h"
#include "services/AnalyticsSettings.h"
#include "services/TrackerController.h"

namespace Stonemere {

AnalyticsSenders::AnalyticsSenders(const std::filesystem::path& dataDir, const std::filesystem::path& settingsFile) {
  Analytics::AnalyticsSettings settings;
  if (std::string error; !settings.Load(settingsFile, error)) Log::Warning(error);
  _journal = std::make_unique<Analytics::AnalyticsJournal>(
      Analytics::AnalyticsJournal::Settings{dataDir / "analytics", settings.JournalLimitBytes, settings.JournalFilesKept});
}

AnalyticsSenders::~AnalyticsSenders() = default;

Analytics::TrackerController& AnalyticsSenders::AddTracker(Engine& engine) {
  GameObject& object = engine.Scenes().PersistentScene().CreateObject("TrackerController");
  object.SetActive(false);
  Analytics::TrackerController& tracker = object.AddComponent<Analytics::TrackerController>();
  tracker.Senders = {_journal.get()};
  object.SetActive(true);
  return tracker;
}

}  // namespace Stonemere
