#include "app/SceneBuilders.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Stonemere {

// A home screen and popups made of every interface widget, to look at and to drive by hand.
void BuildUiDemoScene(Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<Camera>();
  Canvas& canvas = UIFactory::CreateCanvas(scene, "Canvas");
  Transform& root = canvas.GetTransform();

  Image& top = UIFactory::CreateImage(root, "TopBar", "panel-dark", {0.5f, 1.0f}, {0, -60}, {1800, 100});
  UIFactory::CreateImage(top.GetTransform(), "Coin", "coin", {0.0f, 0.5f}, {60, 0}, {64, 64});
  UIFactory::CreateLabel(top.GetTransform(), "Gold", "12 500", 40, {0.0f, 0.5f}, {200, 0}, {200, 60});
  UIFactory::CreateImage(top.GetTransform(), "Gem", "gem", {0.0f, 0.5f}, {360, 0}, {64, 64});
  UIFactory::CreateLabel(top.GetTransform(), "Gems", "340", 40, {0.0f, 0.5f}, {480, 0}, {160, 60});
  UIFactory::CreateLabel(top.GetTransform(), "Title", "Stonemere", 52, {0.5f, 0.5f}, {0, 0}, {500, 80});

  Image& panel = UIFactory::CreateImage(root, "Panel", "panel", {0.5f, 0.5f}, {0, -40}, {900, 600});
  UIFactory::CreateLabel(panel.GetTransform(), "Heading", "Building Shop", 48, {0.5f, 1.0f}, {0, -60}, {800, 70});
  Label& body = UIFactory::CreateLabel(panel.GetTransform(), "Body",
                                       "Pick a building, then place it in the world. Each one you finish earns coins, gems and experience.",
                                       32, {0.5f, 0.5f}, {0, 60}, {780, 160});
  body.Tint = Color(0.9f, 0.93f, 1.0f, 1.0f);
  Button& build = UIFactory::CreateButton(panel.GetTransform(), "Build", "button-green", "Build Now\n1 200", {0.5f, 0.0f},
                                          {-200, 110}, {300, 120});
  build.OnClick.Add([] { Log::Info("Build pressed"); });
  Button& close = UIFactory::CreateButton(panel.GetTransform(), "Close", "button-red", "Close", {0.5f, 0.0f}, {200, 110},
                                          {300, 120});
  close.SetInteractable(false);
  UIFactory::CreateButton(panel.GetTransform(), "X", "button-round", "", {1.0f, 1.0f}, {-10, -10}, {90, 90});
  UIFactory::CreateImage(panel.GetTransform(), "Lock", "lock", {0.0f, 1.0f}, {70, -60}, {70, 70});
  UIFactory::CreateImage(panel.GetTransform(), "Check", "check", {0.0f, 1.0f}, {160, -60}, {70, 70});
  UIFactory::CreateImage(panel.GetTransform(), "Star", "star", {1.0f, 1.0f}, {-150, -60}, {70, 70});
  Image& arrow = UIFactory::CreateImage(panel.GetTransform(), "Arrow", "arrow", {0.0f, 0.5f}, {-60, 0}, {80, 80});
  arrow.Rect().LocalRotation = 180.0f;
}

}  // namespace Stonemere
