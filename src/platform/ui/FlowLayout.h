#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Stonemere {

// Places the children at their own sizes left to right, starting a new row below when the next
// one does not fit the width. With SpreadRows the room left over in a row goes between its
// children, so a row's first child keeps to the left edge and its last to the right edge.
class FlowLayout : public LayoutGroup {
 public:
  Vector2 Spacing{0.0f, 0.0f};
  bool SpreadRows = false;
  bool Arrange(const UIRect& ownRect) override;
};

}  // namespace Stonemere
