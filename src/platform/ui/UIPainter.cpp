/*
 * Converts shapes given in an element's space into draw-list vertices. Begin picks one of two
 * modes: for an upright element Map and Len convert to screen pixels straight away, while
 * otherwise they leave lengths in element units and End transforms the vertices added since Begin.
 * Drawing therefore belongs between a Begin and its End, and the pairs cannot nest, because the
 * painter keeps a single saved state. Both modes share a draw space with y flipped, which Map
 * produces.
 */
#include "platform/ui/UIPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/UIFont.h"

namespace Stonemere {

namespace {
ImVec2 V(float x, float y) { return ImVec2(x, y); }
}  // namespace

unsigned UIPainter::ToImColor(Color c) {
  // Clamps, then rounds to the nearest step: 0.5 becomes 128, and values above 1 stay at 255
  // instead of spilling into the neighbouring channel.
  auto q = [](float v) { return unsigned(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a));
}

void UIPainter::Begin(const Affine2D& m) {
  // Screen y grows downwards in the draw list; flipping both sides keeps shapes wound the same way.
  _toDrawList = {m.A, -m.B, -m.C, m.D, m.Tx, _screenHeight - m.Ty};
  // Only positive scaling without rotation or skew counts as aligned; mirrored elements take the
  // vertex-mapping path too.
  _aligned = m.B == 0.0f && m.C == 0.0f && m.A > 0.0f && m.D > 0.0f;
  _lengthScale = _aligned ? std::min(m.A, m.D) : std::sqrt(std::fabs(m.Determinant()));
  // End maps vertices from this index on, leaving those of earlier elements alone.
  _firstVertex = _list.VtxBuffer.Size;
  _savedFringe = _list._FringeScale;
  if (!_aligned) {
    const float scale = std::sqrt(std::fabs(m.Determinant()));
    // The smoothing fringe is laid down in element units and scaled later by End. At a scale of 2
    // it is set to 0.5, which comes out one pixel wide; the threshold avoids dividing by zero for
    // a collapsed element.
    _list._FringeScale = scale > 1e-6f ? 1.0f / scale : 1.0f;
  }
}

void UIPainter::End() {
  if (!_aligned) {
    for (int i = _firstVertex; i < _list.VtxBuffer.Size; ++i) {
      ImVec2& p = _list.VtxBuffer.Data[i].pos;
      const Vector2 q = _toDrawList.Apply({p.x, p.y});
      p = V(q.x, q.y);
    }
  }
  _list._FringeScale = _savedFringe;
  _aligned = true;
}

UIPainter::Point UIPainter::Map(Vector2 local) const {
  const Vector2 q{local.x, -local.y};
  if (!_aligned) return {q.x, q.y};
  const Vector2 p = _toDrawList.Apply(q);
  return {p.x, p.y};
}

void UIPainter::FillRect(const UIRect& r, Color c, float rounding) {
  if (c.a <= 0.0f || r.Width <= 0.0f || r.Height <= 0.0f) return;
  // Flipping y makes the top edge the smaller coordinate, so the top left corner is the minimum
  // the draw list expects.
  const Point a = Map({r.X, r.YMax()}), b = Map({r.XMax(), r.Y});
  // Caps the radius at half the shorter side: at scale 1, a 100 by 40 box asked for 30 gets 20.
  const float radius = std::min(Len(rounding), std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f);
  _list.AddRectFilled(V(a.x, a.y), V(b.x, b.y), ToImColor(c), radius);
}

void UIPainter::StrokeRect(const UIRect& r, Color c, float rounding, float thickness) {
  if (c.a <= 0.0f) return;
  // The draw list centres a stroke on its path, so the path moves in by half the thickness to keep
  // the outline inside the rectangle. The radius shrinks to match: rounding 8 with thickness 2
  // gives 7.
  const float half = thickness * 0.5f;
  const Point a = Map({r.X + half, r.YMax() - half}), b = Map({r.XMax() - half, r.Y + half});
  const float radius = std::max(0.0f, std::min(Len(rounding - half), std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f));
  _list.AddRect(V(a.x, a.y), V(b.x, b.y), ToImColor(c), radius, 0, Len(thickness));
}

void UIPainter::FillRectVertical(const UIRect& r, Color bottom, Color top) {
  const Vector2 corners[4] = {{r.X, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.Y}, {r.X, r.Y}};
  const Color colors[4] = {top, top, bottom, bottom};
  FillQuad(corners, colors);
}

void UIPainter::FillCircle(Vector2 center, float radius, Color c) {
  if (c.a <= 0.0f) return;
  const Point p = Map(center);
  _list.AddCircleFilled(V(p.x, p.y), Len(radius), ToImColor(c), 0);
}

void UIPainter::StrokeCircle(Vector2 center, float radius, Color c, float thickness) {
  if (c.a <= 0.0f) return;
  const Point p = Map(center);
  _list.AddCircle(V(p.x, p.y), Len(radius), ToImColor(c), 0, Len(thickness));
}

void UIPainter::FillConvex(const Vector2* points, int count, Color c) {
  if (c.a <= 0.0f || count < 3) return;
  ImVec2 mapped[32];
  // The buffer is fixed, so points after the 32nd are not drawn.
  count = std::min(count, 32);
  for (int i = 0; i < count; ++i) {
    const Point p = Map(points[i]);
    mapped[i] = V(p.x, p.y);
  }
  // The draw list's edge smoothing expects clockwise points on screen.
  float area = 0.0f;
  for (int i = 0; i < count; ++i) {
    const ImVec2& a = mapped[i];
    const ImVec2& b = mapped[(i + 1) % count];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area. With y growing downwards a positive value means clockwise,
  // so a negative one needs the order reversed.
  if (area < 0.0f) std::reverse(mapped, mapped + count);
  _list.AddConvexPolyFilled(mapped, count, ToImColor(c));
}

void UIPainter::Polyline(const Vector2* points, int count, Color c, float thickness, bool closed) {
  if (c.a <= 0.0f || count < 2) return;
  ImVec2 mapped[32];
  count = std::min(count, 32);
  for (int i = 0; i < count; ++i) {
    const Point p = Map(points[i]);
    mapped[i] = V(p.x, p.y);
  }
  _list.AddPolyline(mapped, count, ToImColor(c), closed ? ImDrawFlags_Closed : 0, Len(thickness));
}

void UIPainter::FillQuad(const Vector2 corners[4], const Color colors[4]) {
  const ImVec2 uv = _list._Data->TexUvWhitePixel;
  _list.PrimReserve(6, 4);
  // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx
  // advances it. The indices below form triangles 0-1-2 and 0-2-3.
  const auto base = ImDrawIdx(_list._VtxCurrentIdx);
  for (int i = 0; i < 4; ++i) {
    const Point p = Map(corners[i]);
    _list.PrimWriteVtx(V(p.x, p.y), uv, ToImColor(colors[i]));
  }
  _list.PrimWriteIdx(base);
  _list.PrimWriteIdx(ImDrawIdx(base + 1));
  _list.PrimWriteIdx(ImDrawIdx(base + 2));
  _list.PrimWriteIdx(base);
  _list.PrimWriteIdx(ImDrawIdx(base + 2));
  _list.PrimWriteIdx(ImDrawIdx(base + 3));
}

void UIPainter::Text(Vector2 topLeft, std::string_view text, float size, Color c) {
  if (text.empty() || c.a <= 0.0f) return;
  // Chooses the font by its size on screen, not the element's, so scaled-up text gets a larger
  // rasterisation.
  ImFont* font = UIFont::ForPixelSize(size * (_aligned ? _toDrawList.D : _lengthScale));
  if (!font) return;
  const Point p = Map(topLeft);
  if (_aligned) {
    _list.AddText(font, size * _toDrawList.D, V(std::round(p.x), std::round(p.y)), ToImColor(c), text.data(),
                  text.data() + text.size());
    return;
  }
  // The font culls glyphs against the clip rectangle in the coordinates it is given, which here
  // are the element's own; lift the clip for the text and let the mapping place it.
  _list.PushClipRect(V(-1e6f, -1e6f), V(1e6f, 1e6f), false);
  _list.AddText(font, size, V(p.x, p.y), ToImColor(c), text.data(), text.data() + text.size());
  _list.PopClipRect();
}

void UIPainter::Image(void* texture, const UIRect& r, Vector2 uvMin, Vector2 uvMax, Color c) {
  if (c.a <= 0.0f) return;
  const Vector2 corners[4] = {{r.X, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.Y}, {r.X, r.Y}};
  ImVec2 p[4];
  for (int i = 0; i < 4; ++i) {
    const Point m = Map(corners[i]);
    p[i] = V(m.x, m.y);
  }
  // Corners run clockwise from the top left, so uvMin belongs to the top left and uvMax to the
  // bottom right.
  _list.AddImageQuad(ImTextureID(texture), p[0], p[1], p[2], p[3], V(uvMin.x, uvMin.y), V(uvMax.x, uvMin.y),
                     V(uvMax.x, uvMax.y), V(uvMin.x, uvMax.y), ToImColor(c));
}

void UIPainter::PushClip(const UIRect& s) {
  // Replaces the current mask instead of intersecting with it. On a screen 720 high, a rectangle
  // from y 100 to 150 covers rows 570 to 620.
  _list.PushClipRect(V(s.X, _screenHeight - s.YMax()), V(s.XMax(), _screenHeight - s.Y), false);
}

void UIPainter::PushClipLocal(const UIRect& r) {
  // Applies the transform directly, since Map leaves points unmapped for rotated elements. Clip
  // rectangles are axis-aligned, so a rotated area is masked by its bounding box: a 100-unit
  // square turned 45 degrees gives a box about 141 wide.
  const Vector2 corners[4] = {{r.X, -r.Y}, {r.XMax(), -r.Y}, {r.X, -r.YMax()}, {r.XMax(), -r.YMax()}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vector2& c : corners) {
    const Vector2 p = _toDrawList.Apply(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  _list.PushClipRect(V(x0, y0), V(x1, y1), true);
}

void UIPainter::PopClip() { _list.PopClipRect(); }

}  // namespace Stonemere
