#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Stonemere {

// The interface's picture set, one look for every screen: rounded panels, buttons in a few
// colours, coin and gem, lock, check mark, cross, arrow, star.
class UISprites {
 public:
  // The sprite of that name, or null (a picture without a sprite draws a plain rectangle).
  static const Sprite* Get(std::string_view name);
  static const std::vector<Sprite>& All();
  // Where pictures made at run time are found (the renderer's block and building icons) for
  // names the set itself does not have.
  using Source = std::function<const Sprite*(std::string_view name)>;
  static void SetExtraSource(Source source);
};

}  // namespace Stonemere
