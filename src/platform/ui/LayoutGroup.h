#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"

namespace Stonemere {

class RectTransform;

// Places the active children of its element. Children are laid out from the top left, in
// sibling order; with FitContent the element's height grows or shrinks to hold them all.
class LayoutGroup : public Component {
 public:
  float PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
  bool FitContent = false;

  // Sets the children's placement from the element's rectangle; returns true when it changed the
  // element's own size, so the caller lays the element out again.
  virtual bool Arrange(const UIRect& ownRect) = 0;

 protected:
  std::vector<RectTransform*> ActiveChildren() const;
  // Resizes the element to `height`; true when that changed anything.
  bool FitHeight(float height);
};

}  // namespace Stonemere
