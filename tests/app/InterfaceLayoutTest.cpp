/*
 * Builds the world's interface and checks its layout on ten window sizes without drawing anything.
 * For each size a test lays out the active canvases, measures the text in pixels and compares the
 * bounds of named parts with the window and with each other. The measurements read cached
 * rectangles, so LayOut has to run first for each window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/PlayHud.h"
#include "app/SettingScreensBuilder.h"
#include "app/WorldInterface.h"
#include "data/ItemFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/UITest.h"
#include "ui/InventoryManager.h"
#include "ui/RatingPanel.h"
#include "ui/SettingPanel.h"
#include "ui/ThankRatingPanel.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

struct Window {
  float Width, Height;
};
// From the smallest window to the largest, landscape and portrait, with the squarer desktop ones.
const Window Windows[] = {{640, 360},   {360, 640},   {1280, 720}, {720, 1280}, {1920, 1080}, {1080, 1920},
                          {2560, 1440}, {1440, 2560}, {800, 600},  {1024, 768}};

// The world's interface with its HUD, laid out on windows of many sizes.
class InterfaceLayoutTest : public Testing::UITest {
 protected:
  void SetUp() override {
    // Items for the inventory to list; they must exist before the HUD is built from them.
    for (int i = 0; i < 12; ++i) items.ItemDatas.push_back({TypeItem::Block, "Block", i, 0, "", "Stone"});
    manager = &BuildWorldInterface(scene());
    hud = PlayHud::Build(*manager, items);
    manager->InitUI();
    RunFor(2.1);  // the play screen comes up
  }
  // Lays out the canvases directly instead of waiting for a frame, so the cached rectangles fit
  // the new size on return.
  void LayOut(const Window& window) {
    Screen::SetSize(window.Width, window.Height);
    for (Canvas* canvas : runtime.Canvases().Active()) canvas->UpdateLayout();
  }
  static std::string Name(const Window& window) {
    return std::to_string(int(window.Width)) + "x" + std::to_string(int(window.Height));
  }
  // Every text on screen, with its height in pixels.
  void ExpectReadableText(const Window& window) {
    // Counted so that a window showing no text at all fails instead of passing unchecked.
    int labels = 0;
    for (Canvas* canvas : runtime.Canvases().Active())
      for (const Canvas::Item& item : canvas->Items()) {
        auto* label = dynamic_cast<Label*>(item.Element);
        if (!label || label->Text.empty()) continue;
        ++labels;
        const RectTransform& rect = *label->GetGameObject().GetComponent<RectTransform>();
        // The determinant is the factor by which the transform scales areas, so its square root is
        // the scale of lengths: at half size it is 0.25, the root 0.5, and 24-unit text comes out
        // 12 pixels high. The absolute value keeps a mirrored element from giving the root of a
        // negative number.
        const float pixels = label->FittedFontSize(rect.CachedRect()) * std::sqrt(std::fabs(rect.CachedLocalToWorld().Determinant()));
        EXPECT_GE(pixels, ReadableTextPixels - 0.01f) << Name(window) << ": \"" << label->Text << "\"";
      }
    EXPECT_GT(labels, 0) << Name(window);
  }
  // Takes a path below the manager's object. An unknown path fails the test but returns an empty
  // rectangle, so the remaining checks still run.
  UIRect Bounds(const char* path) const {
    Transform* found = manager->GetTransform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found ? found->GetGameObject().GetComponent<RectTransform>()->CachedWorldBounds() : UIRect{};
  }
  // Half a pixel of slack on each side absorbs rounding in the layout.
  static bool Inside(const UIRect& r, const Window& w) {
    return r.X >= -0.5f && r.Y >= -0.5f && r.XMax() <= w.Width + 0.5f && r.YMax() <= w.Height + 0.5f;
  }
  // Counts only an intersection of more than half a pixel on both axes, so neighbours may touch:
  // with a ending at 100 and b starting at 99.6, 99.6 < 99.5 is false and they do not overlap.
  static bool Overlap(const UIRect& a, const UIRect& b) {
    return a.X < b.XMax() - 0.5f && b.X < a.XMax() - 0.5f && a.Y < b.YMax() - 0.5f && b.Y < a.YMax() - 0.5f;
  }

  ItemFactory items;
  UIManager* manager = nullptr;
  PlayHud hud;
};

TEST_F(InterfaceLayoutTest, TheHudIsReadableInsideTheWindowAndNothingOverlaps) {
  ASSERT_EQ(manager->Top(), hud.Home);
  const char* parts[] = {"Counters/FPS",
                         "Screens/PlayScreen/TopBar/PlayerPanel",
                         "Screens/PlayScreen/TopBar/Counters/Gold",
                         "Screens/PlayScreen/TopBar/Counters/Gem",
                         "Screens/ToolBar/Back",
                         "Screens/ToolBar/InventoryButton"};
  for (const Window& window : Windows) {
    LayOut(window);
    ExpectReadableText(window);
    std::vector<UIRect> placed;
    for (const char* part : parts) {
      const UIRect r = Bounds(part);
      EXPECT_TRUE(Inside(r, window)) << Name(window) << ": " << part;
      // Comparing with the parts placed so far tests each pair once. One rectangle is added per
      // part, so index i names the same part in both lists.
      for (std::size_t i = 0; i < placed.size(); ++i)
        EXPECT_FALSE(Overlap(r, placed[i])) << Name(window) << ": " << part << " overlaps " << parts[i];
      placed.push_back(r);
    }
  }
}

TEST_F(InterfaceLayoutTest, TheInventoryIsReadableAndFillsTheRoomAboveTheBar) {
  // Opened once, then laid out again for every window, so the screen also has to adapt while it is
  // up.
  manager->PushUIToStack(hud.Inventory->ID());
  Step();
  ASSERT_EQ(manager->Top(), hud.Inventory);
  for (const Window& window : Windows) {
    LayOut(window);
    ExpectReadableText(window);
    const UIRect panel = Bounds("Screens/Inventory/Panel");
    EXPECT_TRUE(Inside(panel, window)) << Name(window);
    EXPECT_FALSE(Overlap(panel, Bounds("Screens/ToolBar/Back"))) << Name(window);
    const UIRect entries = Bounds("Screens/Inventory/Panel/Entries");
    // Room for at least a row of entries whatever the window's shape.
    EXPECT_GE(entries.Height, 116.0f * 0.5f) << Name(window);
    EXPECT_FALSE(Overlap(entries, Bounds("Screens/Inventory/Panel/Hint"))) << Name(window);
    EXPECT_FALSE(Overlap(Bounds("Screens/Inventory/Panel/Title"), Bounds("Screens/Inventory/Panel/Tab Blocks")))
        << Name(window);
  }
}

TEST_F(InterfaceLayoutTest, TheSettingsAndRatingScreensAreReadableInsideTheWindow) {
  const SettingScreens screens = SettingScreens::Build(*manager);
  const std::pair<UIStack*, const char*> cases[] = {{screens.Settings, "Screens/SettingPanel/Panel"},
                                                    {screens.Rating, "Screens/RatingPanel/Panel"},
                                                    {screens.Thanks, "Screens/ThankRatingPanel/Panel"}};
  for (const auto& [screen, panel] : cases) {
    // The screens are pushed on top of each other and not popped, so the later ones are checked
    // with the earlier ones still below them.
    manager->PushUIToStack(screen->ID());
    Step();
    for (const Window& window : Windows) {
      LayOut(window);
      ExpectReadableText(window);
      EXPECT_TRUE(Inside(Bounds(panel), window)) << Name(window) << ": " << panel;
    }
  }
}

}  // namespace
}  // namespace Stonemere
