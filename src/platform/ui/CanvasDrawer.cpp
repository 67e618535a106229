/*
 * Paints the items of a canvas's last layout pass through a UIPainter, keeping at most one clip
 * pushed at a time. With layOut false the list is drawn as it stands, so UpdateLayout must have
 * run before.
 */
#include "platform/ui/CanvasDrawer.h"

#include <imgui.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

namespace Stonemere {

void CanvasDrawer::DrawAll(const CanvasList& canvases, ImDrawList& list, float screenHeight) {
  for (Canvas* canvas : canvases.Active()) Draw(*canvas, list, screenHeight, false);
}

void CanvasDrawer::Draw(Canvas& canvas, ImDrawList& list, float screenHeight, bool layOut) {
  if (layOut) canvas.UpdateLayout();
  UIPainter painter(list, screenHeight);
  bool clipped = false;
  UIRect clip{-1, -1, -1, -1};
  for (const Canvas::Item& item : canvas.Items()) {
    // Skipped for drawing only: EventSystem::Raycast does not look at alpha, so a fully faded
    // graphic can still take hits.
    if (item.Alpha <= 0.0f) continue;
    // Neighbouring elements mostly share a mask; switch only when it changes.
    if (!clipped || !(item.Clip == clip)) {
      if (clipped) painter.PopClip();
      painter.PushClip(item.Clip);
      clip = item.Clip;
      clipped = true;
    }
    const RectTransform& rect = item.Element->Rect();
    painter.Begin(rect.CachedLocalToWorld());
    item.Element->Draw(painter, rect.CachedRect(), item.Alpha);
    painter.End();
  }
  if (clipped) painter.PopClip();
}

}  // namespace Stonemere
