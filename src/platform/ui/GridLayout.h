#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Stonemere {

// Places the children in rows of equal cells, left to right then top to bottom. With
// Columns 0 as many columns fit as the width allows.
class GridLayout : public LayoutGroup {
 public:
  Vector2 CellSize{100.0f, 100.0f};
  Vector2 Spacing{0.0f, 0.0f};
  int Columns = 0;
  // Share the room left over in a row on both sides instead of leaving it on the right.
  bool CenterHorizontally = false;
  // With CenterHorizontally, also centre a row that is not full (a short list of icons).
  bool CenterPartialRows = false;
  bool Arrange(const UIRect& ownRect) override;
  int ColumnCount(float width) const;
};

}  // namespace Stonemere
