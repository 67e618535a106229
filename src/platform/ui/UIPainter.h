#pragma once
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Affine2D.h"

struct ImDrawList;

namespace Stonemere {

// Draws interface shapes and text into a Dear ImGui draw list. Callers work in an element's own
// space (y up); the painter maps to the screen. Unrotated elements are drawn straight in screen
// pixels (crisp edges and text); rotated ones are drawn in their own space and their vertices
// mapped afterwards.
class UIPainter {
 public:
  UIPainter(ImDrawList& list, float screenHeight) : _list(list), _screenHeight(screenHeight) {}

  // Starts drawing one element placed by `localToWorld` (element space to screen, y up).
  void Begin(const Affine2D& localToWorld);
  void End();

  void FillRect(const UIRect& r, Color c, float rounding = 0.0f);
  void StrokeRect(const UIRect& r, Color c, float rounding, float thickness);
  // Colours at the bottom and at the top of the rectangle.
  void FillRectVertical(const UIRect& r, Color bottom, Color top);
  void FillCircle(Vector2 center, float radius, Color c);
  void StrokeCircle(Vector2 center, float radius, Color c, float thickness);
  void FillConvex(const Vector2* points, int count, Color c);
  void Polyline(const Vector2* points, int count, Color c, float thickness, bool closed = false);
  // A quad with one colour per corner, corners in order around it.
  void FillQuad(const Vector2 corners[4], const Color colors[4]);
  // One line of text with its top left corner at `topLeft`.
  void Text(Vector2 topLeft, std::string_view text, float size, Color c);
  void Image(void* texture, const UIRect& r, Vector2 uvMin, Vector2 uvMax, Color c);

  // Masks what follows to a screen rectangle (y up) until PopClip.
  void PushClip(const UIRect& screenRect);
  // Masks what follows to the screen area covered by a rectangle of the element's space,
  // within the current mask.
  void PushClipLocal(const UIRect& localRect);
  void PopClip();

  ImDrawList& List() { return _list; }
  static unsigned ToImColor(Color c);

 private:
  struct Point {
    float x, y;
  };
  Point Map(Vector2 local) const;
  float Len(float length) const { return _aligned ? length * _lengthScale : length; }

  ImDrawList& _list;
  float _screenHeight;
  Affine2D _toDrawList;  // draw space (element space with y flipped) to draw-list pixels
  bool _aligned = true;
  float _lengthScale = 1.0f;
  int _firstVertex = 0;
  float _savedFringe = 1.0f;
};

}  // namespace Stonemere
