/*
 * Provides a float colour for arithmetic and a byte colour for storage, with conversions between
 * them. Float components are clamped only in Color32::FromColor, so sums and products may leave
 * 0..1 until then.
 */
#pragma once
#include <cstdint>

namespace Stonemere {

// Linear colour, components 0..1.
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  constexpr bool operator==(const Color&) const = default;
  // Alpha is scaled as well: White() * 0.5f is half transparent. WithAlpha can restore it.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  // t is held to 0..1, so the result never goes past either end: t = 1.5 gives y.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// 8-bit-per-channel colour, the form tints and palettes are stored in.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  // A plain division by 255, with no gamma curve.
  constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  static constexpr Color32 FromColor(Color c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.0 and is stored as 128.
    // Out-of-range values are caught first, as they would not fit a byte.
    auto q = [](float v) { return std::uint8_t(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
};

}  // namespace Stonemere
