/*
 * Assembles the building preview and connects it both ways with the player, the building sites and
 * the screen stack. The preview and its warning plate are made first, then a four-button bar is
 * added if there is a canvas to hold it. From then on the player's taps reach the preview through
 * one callback, and the preview opens its bar, goes home and updates the finish text through
 * others.
 */
#include "app/PreviewBuilder.h"

#include <algorithm>

#include "app/SeeThroughCube.h"
#include "app/WorldInterface.h"
#include "building/BuildingPreview.h"
#include "building/PlayerActions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/SoundManager.h"
#include "ui/PreviewModelUI.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

// A red, see-through slab; the preview scales it under the footprint.
GameObject& BuildWarningPlate(Scene& scene, VoxelWorld& world) {
  return BuildSeeThroughCube(scene, world, "Warning Overlap Building", "Red Wool", Color{1.0f, 0.2f, 0.15f, 0.55f});
}

// The factory's caption is reached by its child name "Text"; if that child or its label is not
// found, the button keeps the factory's text sizes.
Button& BarButton(Transform& bar, const char* name, const char* sprite, const char* text, float x) {
  Button& button = UIFactory::CreateButton(bar, name, sprite, text, {0.5f, 0.5f}, {x, 0.0f}, {250, 110});
  if (Transform* child = button.GetTransform().Find("Text"))
    if (Label* label = child->GetGameObject().GetComponent<Label>()) {
      label->FontSize = 36.0f;
      label->MinFontSize = SmallestTextSize;
    }
  return button;
}

// Four buttons along the bottom of the screen, the world left free above them for taps.
PreviewModelUI& BuildPreviewBar(Transform& screensCanvas) {
  RectTransform& screenRect = UIFactory::CreateStretched(screensCanvas, "PreviewModelUI");
  PreviewModelUI& screen = screenRect.GetGameObject().AddComponent<PreviewModelUI>();
  screen.TrackingFromUIStack = FROM::_play_screen;
  RectTransform& bar = UIFactory::CreateRect(screenRect.GetTransform(), "Bar", {0.5f, 0.0f}, {0, 90}, {1100, 130});
  Transform& t = bar.GetTransform();
  // Buttons are 250 wide and 270 apart, so there are 20 between neighbours and the four take 3 *
  // 270 + 250 = 1060 of the bar's 1100.
  screen._cancelBuildingPreview = &BarButton(t, "Cancel", "button-red", "Cancel", -405.0f);
  screen._rotateBuildingPreview = &BarButton(t, "Rotate", "button-orange", "Rotate", -135.0f);
  screen._startBuildingPreview = &BarButton(t, "Start", "button-green", "Start", 135.0f);
  screen._finishBuildingButton = &BarButton(t, "Finish", "button-blue", "Finish Building\n0", 405.0f);
  if (Transform* text = screen._finishBuildingButton->GetTransform().Find("Text")) {
    screen._finishBuildingTextAmount = text->GetGameObject().GetComponent<Label>();
    // Replaces the 36 set by BarButton, because this caption has two lines, the second being the
    // amount.
    if (screen._finishBuildingTextAmount) screen._finishBuildingTextAmount->FontSize = 30.0f;
  }
  screenRect.GetGameObject().SetActive(false);
  return screen;
}

}  // namespace

BuildingPreview& BuildBuildingPreview(Scene& scene, PlayerActions& player, BuildingSites& sites, UIManager& screens,
                                      VoxelWorld& world) {
  GameObject& object = scene.CreateObject("Building Preview");
  BuildingPreview& preview = object.AddComponent<BuildingPreview>();
  preview._player = &player;
  preview._sites = &sites;
  preview._warningOverlapBuilding = &BuildWarningPlate(scene, world);
  // The link runs both ways: the preview knows its player and the player its preview, so neither
  // may be used after the other is gone.
  player._buildingPreview = &preview;
  player.PreviewTap = [&preview] { preview.ModelBuildPreviewUpdate(true); };
  preview.PlayAudio = [](int id) { SoundManager::Instance()->PlayAudio(id); };

  // The bar shares the canvas of the first registered screen, so the HUD's screens must be on the
  // stack before this runs. With an empty stack the preview is returned with its plate and player
  // links, but with no bar and with the three screen callbacks below unset.
  Transform* canvas = screens._prefabUIStack.empty() ? nullptr : screens._prefabUIStack[0]->GetTransform().Parent();
  if (!canvas) return preview;
  PreviewModelUI& bar = BuildPreviewBar(*canvas);
  // Connect comes after BuildPreviewBar, which has by then set the screen's button fields.
  bar.Connect(preview);
  screens._prefabUIStack.push_back(&bar);
  preview.OpenPreviewScreen = screens.PushLink(&bar);
  preview.GoHomeScreen = [&screens] { screens.GoHome(); };
  preview.FinishLabel = [&bar](const std::string& text) { bar.SetFinishText(text); };
  return preview;
}

}  // namespace Stonemere
