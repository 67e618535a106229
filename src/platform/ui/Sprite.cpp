/*
 * Draws each sprite shape from a few painter primitives. Sprite::Draw multiplies both colours by
 * the tint and picks the routine for the shape. The routines paint back to front, so the order of
 * their calls decides what stays visible. Icon shapes are laid out as fractions of a centred
 * square, which keeps their proportions in a rectangle of any aspect, while panels, buttons,
 * solids and textures fill the whole rectangle.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIPainter.h"

namespace Stonemere {

namespace {

// Scales the colour channels only; alpha is kept, so shading does not change transparency.
Color Shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
// Moves each channel part of the way to 1 and keeps alpha: 0.5 lightened by 0.35 becomes 0.675.
Color Lighten(Color c, float amount) {
  return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

// The largest square centred in `r`.
UIRect Square(const UIRect& r) {
  // A 200 by 100 rectangle gives a side of 100, shifted right by 50.
  const float side = std::min(r.Width, r.Height);
  return {r.X + (r.Width - side) * 0.5f, r.Y + (r.Height - side) * 0.5f, side, side};
}

// The rim is a full rectangle that the smaller body then covers, leaving only a band of the
// border's width.
void DrawPanel(UIPainter& p, const UIRect& r, Color fill, Color rim, float rounding) {
  p.FillRect(r, rim, rounding);
  // The border is 4% of the shorter side within 2 to 5 units: a side of 100 gives 4, while 200
  // would give 8 and is held at 5.
  const float border = std::clamp(std::min(r.Width, r.Height) * 0.04f, 2.0f, 5.0f);
  const UIRect inner{r.X + border, r.Y + border, r.Width - 2 * border, r.Height - 2 * border};
  // Taking the border off the radius keeps both corner curves concentric, so the band stays even
  // around corners; a border wider than the rounding gives square inner corners.
  const float innerRounding = std::max(0.0f, rounding - border);
  p.FillRect(inner, fill, innerRounding);
  // A faint rim of light along the inside edge lifts the panel off the background.
  p.StrokeRect(inner, Lighten(fill, 0.18f).WithAlpha(fill.a * 0.7f), innerRounding, 2.0f);
}

// The lip colour fills the whole rectangle first, and the body is raised over it. With y up, what
// remains visible is a strip along the bottom: 5.4 units for a height of 60.
void DrawButton(UIPainter& p, const UIRect& r, Color fill, Color lip, float rounding) {
  const float lipHeight = std::clamp(r.Height * 0.09f, 3.0f, 8.0f);
  p.FillRect(r, lip, rounding);
  const UIRect body{r.X, r.Y + lipHeight, r.Width, r.Height - lipHeight};
  p.FillRect(body, fill, rounding);
  const float inset = std::max(2.0f, rounding * 0.35f);
  // The gloss spans 52% to 92% of the body's height, and its side inset grows with the rounding to
  // keep it clear of the curved corners. Its alpha follows the fill's, so a faded button fades its
  // gloss too.
  const UIRect gloss{body.X + inset, body.Y + body.Height * 0.52f, body.Width - 2 * inset, body.Height * 0.40f};
  p.FillRect(gloss, Color(1, 1, 1, 0.18f * fill.a), std::max(0.0f, rounding - inset));
}

// Stacked discs: the fill covers 86% of the accent disc's radius, leaving the outer 14% as the
// rim. The inner ring, bar and glint go on top.
void DrawCoin(UIPainter& p, const UIRect& r, Color fill, Color accent) {
  const UIRect s = Square(r);
  const Vector2 c = s.Center();
  const float radius = s.Width * 0.5f;
  p.FillCircle(c, radius, accent);
  p.FillCircle(c, radius * 0.86f, fill);
  p.StrokeCircle(c, radius * 0.62f, Shade(fill, 0.78f), std::max(1.5f, radius * 0.09f));
  // A raised bar for the stamp.
  const float w = radius * 0.22f, h = radius * 0.75f;
  p.FillRect({c.x - w * 0.5f, c.y - h * 0.5f, w, h}, Shade(fill, 0.8f), w * 0.4f);
  p.FillCircle({c.x - radius * 0.35f, c.y + radius * 0.4f}, radius * 0.12f, Color(1, 1, 1, 0.6f * fill.a));
}

// The outline is laid down in the accent colour, starting from the bottom tip. The crown covers
// everything above 62% of the height and the facet the middle below it, so the accent remains
// mainly as the two lower sides.
void DrawGem(UIPainter& p, const UIRect& r, Color fill, Color accent) {
  const UIRect s = Square(r);
  const float x = s.X, y = s.Y, w = s.Width, h = s.Height;
  const Vector2 outline[5] = {{x + w * 0.5f, y + h * 0.02f}, {x + w * 0.02f, y + h * 0.62f}, {x + w * 0.24f, y + h * 0.88f},
                              {x + w * 0.76f, y + h * 0.88f}, {x + w * 0.98f, y + h * 0.62f}};
  p.FillConvex(outline, 5, accent);
  const Vector2 crown[4] = {{x + w * 0.02f, y + h * 0.62f}, {x + w * 0.24f, y + h * 0.88f}, {x + w * 0.76f, y + h * 0.88f},
                            {x + w * 0.98f, y + h * 0.62f}};
  p.FillConvex(crown, 4, Lighten(fill, 0.35f));
  const Vector2 facet[3] = {{x + w * 0.5f, y + h * 0.06f}, {x + w * 0.22f, y + h * 0.62f}, {x + w * 0.78f, y + h * 0.62f}};
  p.FillConvex(facet, 3, fill);
  const Vector2 shine[3] = {{x + w * 0.30f, y + h * 0.66f}, {x + w * 0.42f, y + h * 0.84f}, {x + w * 0.50f, y + h * 0.66f}};
  p.FillConvex(shine, 3, Color(1, 1, 1, 0.55f * fill.a));
}

// The shackle is a full ring centred at 58% of the height. The body reaches up to 60% and is drawn
// afterwards, hiding the ring's lower half so that only an arch shows.
void DrawLock(UIPainter& p, const UIRect& r, Color fill, Color accent) {
  const UIRect s = Square(r);
  const float w = s.Width, h = s.Height;
  const Vector2 shackle{s.X + w * 0.5f, s.Y + h * 0.58f};
  p.StrokeCircle(shackle, w * 0.24f, accent, w * 0.1f);
  const UIRect body{s.X + w * 0.15f, s.Y + h * 0.05f, w * 0.7f, h * 0.55f};
  p.FillRect(body, fill, w * 0.08f);
  p.FillCircle({s.X + w * 0.5f, s.Y + h * 0.36f}, w * 0.07f, accent);
  // The slot's top at 35% runs into the circle centred at 36%, joining the two into one keyhole.
  p.FillRect({s.X + w * 0.47f, s.Y + h * 0.17f, w * 0.06f, h * 0.18f}, accent);
}

void DrawCheck(UIPainter& p, const UIRect& r, Color fill) {
  const UIRect s = Square(r);
  const Vector2 points[3] = {{s.X + s.Width * 0.16f, s.Y + s.Height * 0.52f}, {s.X + s.Width * 0.42f, s.Y + s.Height * 0.24f},
                             {s.X + s.Width * 0.86f, s.Y + s.Height * 0.80f}};
  p.Polyline(points, 3, fill, s.Width * 0.16f);
}

void DrawCross(UIPainter& p, const UIRect& r, Color fill) {
  const UIRect s = Square(r);
  const float a = 0.22f, b = 0.78f, t = s.Width * 0.15f;
  const Vector2 one[2] = {{s.X + s.Width * a, s.Y + s.Height * a}, {s.X + s.Width * b, s.Y + s.Height * b}};
  const Vector2 two[2] = {{s.X + s.Width * a, s.Y + s.Height * b}, {s.X + s.Width * b, s.Y + s.Height * a}};
  p.Polyline(one, 2, fill, t);
  p.Polyline(two, 2, fill, t);
}

void DrawArrow(UIPainter& p, const UIRect& r, Color fill) {
  const UIRect s = Square(r);
  const float x = s.X, y = s.Y, w = s.Width, h = s.Height;
  const Vector2 head[3] = {{x + w * 0.95f, y + h * 0.5f}, {x + w * 0.45f, y + h * 0.92f}, {x + w * 0.45f, y + h * 0.08f}};
  p.FillConvex(head, 3, fill);
  // The shaft ends at 50% of the width while the head begins at 45%; the overlap leaves no gap
  // between them.
  p.FillRect({x + w * 0.08f, y + h * 0.36f, w * 0.42f, h * 0.28f}, fill, h * 0.05f);
}

void DrawStar(UIPainter& p, const UIRect& r, Color fill) {
  const UIRect s = Square(r);
  const Vector2 c = s.Center();
  const float outer = s.Width * 0.5f, inner = outer * 0.45f;
  Vector2 ring[10];
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps 36 degrees counter-clockwise, with even indices on the outer
    // radius and odd ones on the inner.
    const float angle = 3.14159265f * 0.5f + float(i) * 3.14159265f / 5.0f;
    const float radius = i % 2 == 0 ? outer : inner;
    ring[i] = {c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius};
  }
  // A star is not convex: fill it as five points around a convex pentagon.
  Vector2 pentagon[5];
  for (int i = 0; i < 5; ++i) pentagon[i] = ring[2 * i + 1];
  p.FillConvex(pentagon, 5, fill);
  for (int i = 0; i < 5; ++i) {
    // Each tip joins an outer point to its two inner neighbours. Adding 9 modulo 10 steps back by
    // one without a negative index: i = 0 uses points 9, 0 and 1.
    const Vector2 tip[3] = {ring[(2 * i + 9) % 10], ring[2 * i], ring[2 * i + 1]};
    p.FillConvex(tip, 3, fill);
  }
}

}  // namespace

// Shapes that take no accent ignore that colour.
void Sprite::Draw(UIPainter& p, const UIRect& r, Color tint) const {
  const Color fill = Fill * tint;
  const Color accent = Accent * tint;
  switch (Shape) {
    case SpriteShape::Solid: p.FillRect(r, fill, Rounding); break;
    case SpriteShape::Panel: DrawPanel(p, r, fill, accent, Rounding); break;
    case SpriteShape::Button: DrawButton(p, r, fill, accent, Rounding); break;
    case SpriteShape::Circle: p.FillCircle(Square(r).Center(), Square(r).Width * 0.5f, fill); break;
    case SpriteShape::Coin: DrawCoin(p, r, fill, accent); break;
    case SpriteShape::Gem: DrawGem(p, r, fill, accent); break;
    case SpriteShape::Lock: DrawLock(p, r, fill, accent); break;
    case SpriteShape::Check: DrawCheck(p, r, fill); break;
    case SpriteShape::Cross: DrawCross(p, r, fill); break;
    case SpriteShape::Arrow: DrawArrow(p, r, fill); break;
    case SpriteShape::Star: DrawStar(p, r, fill); break;
    case SpriteShape::Texture:
      // A null texture draws nothing, not even a plain rectangle.
      if (Texture) p.Image(Texture, r, UvMin, UvMax, fill);
      break;
  }
}

}  // namespace Stonemere
