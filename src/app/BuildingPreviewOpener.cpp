/*
 * Polls until the player, the catalogs and the play screen, recognised by ID 0, are all there,
 * then starts the placement preview.
 */
#include "app/BuildingPreviewOpener.h"

#include "building/BuildingPreview.h"
#include "building/PlayerActions.h"
#include "data/GameCatalogs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

void BuildingPreviewOpener::Update() {
  PlayerActions* player = PlayerActions::Instance();
  const GameCatalogs* catalogs = GameCatalogs::Shared();
  if (!player || !player->Enabled() || !player->_buildingPreview || !catalogs) return;
  BuildingPreview& preview = *player->_buildingPreview;
  const UIManager* screens = player->GetScene().FindObjectOfType<UIManager>();
  if (preview.Active() || !screens || !screens->Top() || screens->Top()->ID() != 0) return;
  // Made once and kept in the member because the preview points to it; changing CatalogId
  // afterwards has no effect.
  if (!_pick) _pick.emplace(catalogs->Buildings, CatalogId);
  preview._buildingShop = &*_pick;
  player->ChangeModeCameraPreviewBuilding();
}

}  // namespace Stonemere
