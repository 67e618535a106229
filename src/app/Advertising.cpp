/*
 * Sets up the adverts and the functions through which screens ask for them. BuildAdvertising
 * creates the overlay first, because the mediation given to the manager keeps drawing on it
 * through a plain pointer. The two request functions capture that manager by reference, so it has
 * to outlive every copy of them. Each also carries a token that decides whether a completion may
 * still reach its screen.
 */
#include "app/Advertising.h"

#include <memory>

#include "app/WorldInterface.h"
#include "data/GameCatalogs.h"
#include "platform/engine/ConfigFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "services/AdManager.h"
#include "services/AdsSettings.h"
#include "services/HouseAdsMediation.h"
#include "ui/HouseAdOverlay.h"

namespace Stonemere {

namespace {
// Above every screen and the loading panel.
constexpr int AdvertSortOrder = 200;

HouseAdOverlay& BuildOverlay(Scene& scene) {
  Canvas& canvas = UIFactory::CreateCanvas(scene, "HouseAdverts", AdvertSortOrder);
  ScaleForReadableText(canvas);
  HouseAdOverlay& overlay = canvas.GetGameObject().AddComponent<HouseAdOverlay>();
  // Without shared catalogs the overlay simply gets no creatives; buildings with no icon are
  // skipped.
  if (const GameCatalogs* catalogs = GameCatalogs::Shared())
    for (const BuildingData& building : catalogs->Buildings.BuildingDatas)
      if (!building.Icon.empty()) overlay.Creatives.push_back({building.Icon, building.Name});
  return overlay;
}
}  // namespace

AdManager& BuildAdvertising(Engine& engine) {
  Scene& scene = engine.Scenes().PersistentScene();
  HouseAdOverlay& overlay = BuildOverlay(scene);
  GameObject& object = scene.CreateObject("AdManager");
  // The object stays inactive until the settings attempt is over, so the manager does not become
  // active before its mediation is in place.
  object.SetActive(false);
  AdManager& ads = object.AddComponent<AdManager>();
  std::string error;
  if (const std::optional<AdsSettings> settings = AdsSettings::Load(ConfigFolder::File(AdsSettings::FileName), error)) {
    ads.Use(std::make_unique<HouseAdsMediation>(settings->House, &overlay), *settings);
  } else {
    Log::Error("Playing without adverts: " + error);
  }
  object.SetActive(true);
  return ads;
}

std::function<void(const std::string&, std::function<void()>)> ScreenAdRequest(AdManager& ads) {
  // Copies of the returned function share one token, and the completion holds it only weakly. Once
  // the last copy is destroyed the lock fails and nothing captured from the screen is touched.
  return [&ads, alive = std::make_shared<int>(0)](const std::string& placement, std::function<void()> done) {
    ads.ShowAdUnit(
        [screen = std::weak_ptr<int>(alive), done = std::move(done)] {
          if (screen.lock() && done) done();
        },
        placement, false);
  };
}

std::function<void(const std::string&, std::function<void()>)> ScreenRewardRequest(AdManager& ads) {
  return [&ads, alive = std::make_shared<int>(0)](const std::string& placement, std::function<void()> granted) {
    // The same token guards the reward: one earned after the last copy is gone is dropped.
    ads.ShowRewardVideo(
        [screen = std::weak_ptr<int>(alive), granted = std::move(granted)] {
          if (screen.lock() && granted) granted();
        },
        placement);
  };
}

}  // namespace Stonemere
