/*
 * Builds a fixed table of named sprites once and looks names up in it. Get searches that table
 * alone and needs no instance. Find tries the table first and then the instance's extra source, so
 * a picture made at run time cannot replace a built-in one of the same name. Pointers to built-in
 * sprites stay good until the program ends, because the table is a static that does not change
 * once it is built.
 */
#include "platform/ui/UISprites.h"

namespace Stonemere {

namespace {
// Colour channels come in as 0..255 and are scaled to 0..1, while alpha is already 0..1: Rgb(255,
// 204, 40) gives 1.0, 0.8, about 0.157 and alpha 1.
constexpr Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

std::vector<Sprite> MakeSprites() {
  using S = SpriteShape;
  // Names must be unique, since Get stops at the first match. Entries with four values leave the
  // fifth field at its default.
  return {
      {"white", S::Solid, Color::White(), Color::White(), 0.0f},
      {"rounded", S::Solid, Color::White(), Color::White(), 18.0f},
      {"rounded-small", S::Solid, Color::White(), Color::White(), 8.0f},
      {"panel", S::Panel, Rgb(44, 62, 92), Rgb(24, 34, 52), 26.0f},
      {"panel-light", S::Panel, Rgb(236, 226, 204), Rgb(160, 128, 92), 22.0f},
      {"panel-dark", S::Panel, Rgb(24, 30, 42, 0.92f), Rgb(10, 12, 18, 0.92f), 20.0f},
      {"card", S::Panel, Rgb(250, 244, 230), Rgb(196, 168, 128), 16.0f},
      {"button-green", S::Button, Rgb(88, 190, 72), Rgb(46, 120, 38), 18.0f},
      {"button-blue", S::Button, Rgb(64, 150, 230), Rgb(34, 88, 160), 18.0f},
      {"button-orange", S::Button, Rgb(250, 160, 40), Rgb(176, 98, 20), 18.0f},
      {"button-red", S::Button, Rgb(226, 72, 64), Rgb(146, 36, 32), 18.0f},
      {"button-gray", S::Button, Rgb(150, 156, 168), Rgb(92, 98, 110), 18.0f},
      {"button-round", S::Button, Rgb(64, 150, 230), Rgb(34, 88, 160), 1000.0f},
      {"circle", S::Circle, Color::White(), Color::White()},
      {"coin", S::Coin, Rgb(255, 204, 40), Rgb(196, 128, 16)},
      {"gem", S::Gem, Rgb(200, 70, 230), Rgb(110, 30, 140)},
      {"lock", S::Lock, Rgb(250, 190, 60), Rgb(120, 126, 140)},
      {"check", S::Check, Rgb(110, 220, 80), Color::White()},
      {"cross", S::Cross, Color::White(), Color::White()},
      {"arrow", S::Arrow, Color::White(), Color::White()},
      {"star", S::Star, Rgb(255, 214, 64), Color::White()},
      {"slider-track", S::Solid, Rgb(20, 26, 38, 0.85f), Color::White(), 1000.0f},
      {"slider-track-light", S::Solid, Rgb(58, 68, 90), Color::White(), 1000.0f},
      {"slider-fill", S::Solid, Rgb(110, 210, 80), Color::White(), 1000.0f},
      {"slider-knob", S::Circle, Color::White(), Color::White()},
      {"toggle-box", S::Solid, Rgb(250, 250, 250), Color::White(), 10.0f},
      {"field", S::Panel, Rgb(250, 250, 250), Rgb(120, 130, 150), 10.0f},
  };
}
}  // namespace

const std::vector<Sprite>& UISprites::All() {
  // Built on the first call, so static objects elsewhere can use it whatever their order of
  // construction.
  static const std::vector<Sprite> sprites = MakeSprites();
  return sprites;
}

const Sprite* UISprites::Get(std::string_view name) {
  // The loop must go by reference: the address returned is that of the element in the static
  // table.
  for (const Sprite& s : All())
    if (s.Name == name) return &s;
  return nullptr;
}

const Sprite* UISprites::Find(std::string_view name) const {
  if (const Sprite* sprite = Get(name)) return sprite;
  // Calling an empty std::function throws, hence the test before the call.
  return _extra ? _extra(name) : nullptr;
}

}  // namespace Stonemere
