#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "InterfaceContext.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRuntime.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIFactory.h"

using namespace Stonemere;

using Bench::StartInterfaceContext;

namespace {
// A shop's card list: 50 cards of picture, name, price with coin, and build button.
Canvas& BuildShopCards(Scene& scene) {
  Canvas& canvas = UIFactory::CreateCanvas(scene, "Canvas");
  RectTransform& content = UIFactory::CreateRect(canvas.GetTransform(), "Content", {0.5f, 1.0f}, {0, 0}, {1800, 100});
  content.Pivot = {0.5f, 1.0f};
  auto& grid = content.GetGameObject().AddComponent<GridLayout>();
  grid.CellSize = {340, 420};
  grid.Spacing = {20, 20};
  grid.FitContent = true;
  for (int i = 0; i < 50; ++i) {
    Image& card = UIFactory::CreateImage(content.GetTransform(), "Card", "card");
    UIFactory::CreateLabel(card.GetTransform(), "Name", "House " + std::to_string(i), 34, {0.5f, 1.0f}, {0, -40}, {300, 50});
    UIFactory::CreateImage(card.GetTransform(), "Coin", "coin", {0.3f, 0.35f}, {}, {48, 48});
    UIFactory::CreateButton(card.GetTransform(), "Build", "button-green", "Build Now\n1 200", {0.5f, 0.0f}, {0, 70},
                            {260, 100});
  }
  return canvas;
}
}  // namespace

// The pointer-over-interface query the input layer asks every frame, over the same card list.
static void BM_PointerOverShopCards200(benchmark::State& state) {
  StartInterfaceContext();
  Screen::SetSize(1920, 1080);
  Engine engine(std::make_unique<ManualClock>(1.0 / 60.0));
  UIRuntime ui(engine);
  BuildShopCards(engine.Scenes().ActiveScene());
  EventSystem& events = ui.Events();
  events.InjectPointerMove(EventSystem::MousePointerId, {700, 300});
  for (auto _ : state) benchmark::DoNotOptimize(events.IsPointerOverGameObject());
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_PointerOverShopCards200)->Unit(benchmark::kMicrosecond);

// A shop's card list: 50 cards of picture, name, price with coin, and build button (200 widgets,
// plus the button labels), laid out by a grid and drawn into one draw list per frame.
static void BM_DrawShopCards200(benchmark::State& state) {
  StartInterfaceContext();
  Screen::SetSize(1920, 1080);
  Engine engine(std::make_unique<ManualClock>(1.0 / 60.0));
  Canvas& canvas = BuildShopCards(engine.Scenes().ActiveScene());
  ImDrawList list(ImGui::GetDrawListSharedData());
  for (auto _ : state) {
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    CanvasDrawer::Draw(canvas, list, 1080.0f);
    benchmark::DoNotOptimize(list.VtxBuffer.Data);
  }
  state.counters["vertices"] = float(list.VtxBuffer.Size);
  engine.Scenes().UnloadAll();
}
BENCHMARK(BM_DrawShopCards200)->Unit(benchmark::kMicrosecond);
