#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIRuntime.h"

namespace Stonemere {
namespace {

// An engine with an interface runtime and one element on a canvas; every frame is 0.05 s long.
struct Interface {
  Interface() : engine(std::make_unique<ManualClock>(0.05)), runtime(std::in_place, engine) {}
  ~Interface() {
    runtime.reset();
    engine.Scenes().UnloadAll();
  }
  Scene& scene() { return engine.Scenes().ActiveScene(); }

  Engine engine;
  std::optional<UIRuntime> runtime;
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  RectTransform& rect = UIFactory::CreateRect(canvas.GetTransform(), "Coin");
};

TEST(UIRuntime, ListsItsActiveRootCanvasesInSortOrder) {
  Log::SetEchoToStderr(false);
  Interface ui;
  Canvas& front = UIFactory::CreateCanvas(ui.scene(), "Front", 5);
  Canvas& hidden = UIFactory::CreateCanvas(ui.scene(), "Hidden", 9);
  hidden.GetGameObject().SetActive(false);
  Canvas& back = UIFactory::CreateCanvas(ui.scene(), "Back", -1);
  // Laid out as part of its root, not on its own.
  ui.rect.GetGameObject().AddComponent<Canvas>();
  EXPECT_EQ(ui.runtime->Canvases().Active(), (std::vector<Canvas*>{&back, &ui.canvas, &front}));
  hidden.GetGameObject().SetActive(true);
  GameObject::Destroy(front.GetGameObject());
  ui.engine.RunFrame();
  EXPECT_EQ(ui.runtime->Canvases().Active(), (std::vector<Canvas*>{&back, &ui.canvas, &hidden}));
  // Canvases outlive the runtime safely, and a new runtime lists only the canvases made with it.
  ui.runtime.emplace(ui.engine);
  Canvas& later = UIFactory::CreateCanvas(ui.scene(), "Later");
  EXPECT_EQ(ui.runtime->Canvases().Active(), (std::vector<Canvas*>{&later}));
  ui.runtime.reset();
  GameObject::Destroy(back.GetGameObject());
  ui.engine.RunFrame();
  Log::SetEchoToStderr(true);
}

TEST(UIRuntime, ElementsWithRunningTweensOutliveTheRuntime) {
  Log::SetEchoToStderr(false);
  Interface ui;
  int done = 0;
  Image& image = UIFactory::CreateImage(ui.canvas.GetTransform(), "Picture", "coin");
  TweensOf(ui.rect)->Scale(ui.rect, {2, 2, 2}, 1.0f).OnComplete([&] { ++done; });
  TweensOf(image)->Float(0.0f, 1.0f, 1.0f, [&](float v) { image.FillAmount = v; }, &image);
  ui.engine.RunFrame();
  ui.runtime.reset();
  EXPECT_EQ(TweensOf(ui.rect), nullptr);
  // The destructors that stop their tweens find none to stop, and frames without the runtime
  // move nothing.
  GameObject::Destroy(image.GetGameObject());
  for (int i = 0; i < 30; ++i) ui.engine.RunFrame();
  ui.engine.Scenes().UnloadAll();
  EXPECT_EQ(done, 0);
  Log::SetEchoToStderr(true);
}

TEST(UIRuntime, PicturesMadeAtRunTimeComeFromTheRuntimesSourceWhileItLasts) {
  Log::SetEchoToStderr(false);
  const Sprite icon{"dirt-icon"};
  Interface ui;
  ui.runtime->Sprites().SetExtraSource([&icon](std::string_view name) { return name == icon.Name ? &icon : nullptr; });
  Image& picture = UIFactory::CreateImage(ui.canvas.GetTransform(), "Picture", "dirt-icon");
  EXPECT_EQ(picture.SpriteRef, &icon);
  picture.SetSprite("coin");
  EXPECT_EQ(picture.SpriteRef, UISprites::Get("coin"));
  // The source went with its runtime: nothing is left to point into what it looked icons up in.
  ui.runtime.reset();
  picture.SetSprite("dirt-icon");
  EXPECT_EQ(picture.SpriteRef, nullptr);
  picture.SetSprite("coin");
  EXPECT_EQ(picture.SpriteRef, UISprites::Get("coin"));
  Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace Stonemere
