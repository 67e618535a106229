#pragma once
#include <string_view>

#include "platform/ui/Graphic.h"

namespace Stonemere {

struct Sprite;

// A picture: a sprite (or a plain rectangle without one) in the element's rectangle, tinted.
class Image : public Graphic {
 public:
  const Sprite* SpriteRef = nullptr;
  // Keep the sprite square (pictures such as coins and icons) inside a wider or taller rectangle.
  bool PreserveAspect = false;
  // Share of the width drawn, from the left (progress bars).
  float FillAmount = 1.0f;

  // Looks the sprite up by name in the interface picture set and its engine's extra pictures.
  void SetSprite(std::string_view name);
  void Draw(UIPainter& painter, const UIRect& rect, float alpha) override;
};

}  // namespace Stonemere
