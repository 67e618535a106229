#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "platform/ui/Sprite.h"

namespace Stonemere {

// The interface's picture set, one look for every screen: rounded panels, buttons in a few
// colours, coin and gem, lock, check mark, cross, arrow, star. The set itself is fixed; an
// instance (the interface runtime's) adds the pictures made at run time.
class UISprites {
 public:
  // The set's sprite of that name, or null (a picture without a sprite draws a plain rectangle).
  static const Sprite* Get(std::string_view name);
  static const std::vector<Sprite>& All();
  // Where pictures made at run time are found (the renderer's block and building icons) for
  // names the set itself does not have; whoever owns them sets it and clears it before they go.
  using Source = std::function<const Sprite*(std::string_view name)>;
  void SetExtraSource(Source source) { _extra = std::move(source); }
  // The set's sprite of that name, else the extra source's, else null.
  const Sprite* Find(std::string_view name) const;

 private:
  Source _extra;
};

}  // namespace Stonemere
