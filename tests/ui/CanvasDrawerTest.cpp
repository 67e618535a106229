/*
 * Draws a canvas into a separate ImGui draw list and reads back the vertices and clip rectangles,
 * without putting anything on screen. Each test builds elements, calls Draw and checks the result
 * in pixels. The layout measures y upwards and the draw list downwards, so expected heights are
 * subtracted from 1080.
 */
#include <gmock/gmock.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISprites.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;

class CanvasDrawerTest : public UITest {
 protected:
  // Needs the shared data of a live ImGui context, which the base class must have set up before
  // this runs.
  CanvasDrawerTest() : list(ImGui::GetDrawListSharedData()) {}
  void Draw() {
    // Empties the list first, so the buffers hold the latest drawing only. A cleared list has no
    // clip rectangle or texture, so both are pushed before anything is drawn.
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    CanvasDrawer::Draw(canvas, list, 1080.0f);
  }
  // Bounds of the vertices drawn, in draw-list pixels (y down).
  ImVec4 Bounds() const {
    // Starts inside out, so the first vertex replaces all four bounds.
    ImVec4 b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const ImDrawVert& v : list.VtxBuffer) {
      b.x = std::min(b.x, v.pos.x);
      b.y = std::min(b.y, v.pos.y);
      b.z = std::max(b.z, v.pos.x);
      b.w = std::max(b.w, v.pos.y);
    }
    return b;
  }
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  ImDrawList list;
};

TEST_F(CanvasDrawerTest, PicturesLandWhereTheyArePlacedTurnedOrNot) {
  // 200 x 40 from 100 right of the centre and 100 up: x 1060..1260, y 640..680 from the bottom.
  Image& bar = UIFactory::CreateImage(canvas.GetTransform(), "Bar", "", {0.5f, 0.5f}, {100, 100}, {200, 40});
  // Puts the bottom-left corner on the anchored point, (960 + 100, 540 + 100) = (1060, 640).
  bar.Rect().Pivot = {0, 0};
  Draw();
  ImVec4 b = Bounds();
  EXPECT_NEAR(b.x, 1060, 1.0f);
  EXPECT_NEAR(b.z, 1260, 1.0f);
  EXPECT_NEAR(b.y, 1080 - 680, 1.0f);
  EXPECT_NEAR(b.w, 1080 - 640, 1.0f);

  // A quarter turn about its bottom-left pivot stands the bar up to the left of it.
  bar.Rect().LocalRotation = 90.0f;
  Draw();
  b = Bounds();
  EXPECT_NEAR(b.x, 1060 - 40, 1.0f);
  EXPECT_NEAR(b.z, 1060, 1.0f);
  EXPECT_NEAR(b.y, 1080 - 840, 1.0f);
  EXPECT_NEAR(b.w, 1080 - 640, 1.0f);
}

TEST_F(CanvasDrawerTest, EverySpriteDrawsAndFadedOrEmptyElementsDoNot) {
  for (const Sprite& sprite : UISprites::All()) {
    if (sprite.Shape == SpriteShape::Texture) continue;
    Image& image = UIFactory::CreateImage(canvas.GetTransform(), sprite.Name, sprite.Name, {0.5f, 0.5f}, {}, {120, 80});
    Draw();
    EXPECT_GT(list.VtxBuffer.Size, 0) << sprite.Name;
    GameObject::Destroy(image.GetGameObject());
    // Runs a frame after the destroy, so the next sprite is drawn alone.
    Step();
  }
  Image& hidden = UIFactory::CreateImage(canvas.GetTransform(), "Hidden", "panel");
  hidden.Tint = Color(1, 1, 1, 0);
  UIFactory::CreateLabel(canvas.GetTransform(), "Empty", "", 30);
  Draw();
  EXPECT_EQ(list.VtxBuffer.Size, 0);
}

TEST_F(CanvasDrawerTest, MaskedElementsGetTheMaskAsTheirClipRectangle) {
  RectTransform& view = UIFactory::CreateRect(canvas.GetTransform(), "View", {0.5f, 0.5f}, {}, {300, 200});
  view.GetGameObject().AddComponent<RectMask>();
  // Larger than the mask on all sides. The clip has to be the centred 300 x 200 view: 960 ± 150
  // across, 540 ± 100 down.
  UIFactory::CreateImage(view.GetTransform(), "Inside", "", {0.5f, 0.5f}, {}, {600, 600});
  Draw();
  // Without this flag a drawing with no filled command would pass unchecked.
  bool found = false;
  for (const ImDrawCmd& cmd : list.CmdBuffer)
    if (cmd.ElemCount > 0) {
      EXPECT_NEAR(cmd.ClipRect.x, 810, 0.5f);
      EXPECT_NEAR(cmd.ClipRect.z, 1110, 0.5f);
      EXPECT_NEAR(cmd.ClipRect.y, 440, 0.5f);
      EXPECT_NEAR(cmd.ClipRect.w, 640, 0.5f);
      found = true;
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Stonemere
