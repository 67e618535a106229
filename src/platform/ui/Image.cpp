/*
 * Draws a tinted sprite or a plain rectangle, after squaring the area and clipping it to the
 * filled share.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UIRuntime.h"
#include "platform/ui/UISprites.h"

namespace Stonemere {

void Image::SetSprite(std::string_view name) {
  UIRuntime* ui = InterfaceOf(*this);
  SpriteRef = ui ? ui->Sprites().Find(name) : UISprites::Get(name);
  // The reference is now null, so Draw falls back to a plain rectangle.
  if (!SpriteRef) Log::Warning("There is no interface sprite named '" + std::string(name) + "'");
}

void Image::Draw(UIPainter& painter, const UIRect& rect, float alpha) {
  UIRect r = rect;
  if (PreserveAspect) {
    const float side = std::min(r.Width, r.Height);
    // A 200 by 100 rectangle gives a side of 100, moved 50 to the right.
    r = {r.X + (r.Width - side) * 0.5f, r.Y + (r.Height - side) * 0.5f, side, side};
  }
  const float fill = std::clamp(FillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  // Clipping cuts the picture off instead of squeezing it. The matching PopClip below depends on
  // the same condition.
  if (fill < 1.0f) painter.PushClipLocal({r.X, r.Y, r.Width * fill, r.Height});
  const Color color = EffectiveColor(alpha);
  if (SpriteRef)
    SpriteRef->Draw(painter, r, color);
  else
    painter.FillRect(r, color);
  if (fill < 1.0f) painter.PopClip();
}

}  // namespace Stonemere
