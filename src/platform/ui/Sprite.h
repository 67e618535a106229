#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class UIPainter;

// How a sprite is drawn: the interface's pictures are shapes drawn by our own code, so they stay
// sharp at every size; Texture shows a region of a GPU texture instead.
enum class SpriteShape {
  Solid,      // a plain rectangle, optionally rounded
  Panel,      // rounded body with a rim and a lighter top
  Button,     // rounded body with a darker lip underneath and a glossy top
  Circle,
  Coin,
  Gem,
  Lock,
  Check,
  Cross,
  Arrow,      // pointing right; the picture's rotation turns it
  Star,
  Texture,
};

struct Sprite {
  std::string Name;
  SpriteShape Shape = SpriteShape::Solid;
  Color Fill = Color::White();
  Color Accent = Color::White();  // rim, lip or detail colour
  float Rounding = 0.0f;          // corner radius in interface units
  void* Texture = nullptr;
  Vector2 UvMin{0.0f, 0.0f};
  Vector2 UvMax{1.0f, 1.0f};

  // Draws the sprite into `rect` (element space), every colour multiplied by `tint`.
  void Draw(UIPainter& painter, const UIRect& rect, Color tint) const;
};

}  // namespace Stonemere
