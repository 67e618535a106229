#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class UIPainter;
class RectTransform;

// Something the canvas draws in the element's rectangle; with RaycastTarget it also catches
// pointers (the event system hits the topmost one).
class Graphic : public Component {
 public:
  Color Tint = Color::White();
  bool RaycastTarget = true;

  ~Graphic() override;
  void Awake() override;
  RectTransform& Rect() const;

  // Draws in the element's own space; `alpha` is the fade of the enclosing groups.
  virtual void Draw(UIPainter& painter, const UIRect& rect, float alpha) = 0;
  // Whether a point of the element's own space hits it.
  virtual bool HitTest(Vector2 localPoint, const UIRect& rect) const { return rect.Contains(localPoint); }

  // The tint a selectable (button, toggle) lays over the colour for its state.
  Color StateTint = Color::White();
  Color EffectiveColor(float alpha) const { return (Tint * StateTint).WithAlpha(Tint.a * StateTint.a * alpha); }

 private:
  mutable RectTransform* _rect = nullptr;
};

}  // namespace Stonemere
