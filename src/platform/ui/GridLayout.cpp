/*
 * Gives every active child the same cell size and a place computed from its index. ColumnCount
 * settles the columns first, since row, column and total height all follow from it.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Stonemere {

int GridLayout::ColumnCount(float width) const {
  if (Columns > 0) return Columns;
  const float inner = width - PaddingLeft - PaddingRight;
  // The last column needs no gap after it, hence the extra Spacing.x: 320 wide with cells of 100
  // and spacing 10 gives 330 / 110 = 3. At least one column keeps the divisions in Arrange valid.
  return std::max(1, int(std::floor((inner + Spacing.x) / std::max(1.0f, CellSize.x + Spacing.x))));
}

bool GridLayout::Arrange(const UIRect& ownRect) {
  const int columns = ColumnCount(ownRect.Width);
  const std::vector<RectTransform*> children = ActiveChildren();
  const auto leftOf = [&](int cells) {
    const float used = cells * CellSize.x + (cells - 1) * Spacing.x;
    return PaddingLeft + (CenterHorizontally ? std::max(0.0f, (ownRect.Width - PaddingLeft - PaddingRight - used) * 0.5f) : 0.0f);
  };
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    const int column = int(i) % columns, row = int(i) / columns;
    // Seven children in three columns leave 7 - 6 = 1 cell for row 2.
    const int inRow = CenterPartialRows ? std::min(columns, int(children.size()) - row * columns) : columns;
    const float left = leftOf(inRow);
    child.SetAnchor({0.0f, 1.0f});
    child.SizeDelta = CellSize;
    child.AnchoredPosition = {left + column * (CellSize.x + Spacing.x) + CellSize.x * child.Pivot.x,
                              -(PaddingTop + row * (CellSize.y + Spacing.y) + CellSize.y * (1.0f - child.Pivot.y))};
  }
  // Rounds up: seven children make (7 + 2) / 3 = 3 rows, none make 0.
  const int rows = (int(children.size()) + columns - 1) / columns;
  const float height = PaddingTop + PaddingBottom + rows * CellSize.y + std::max(0, rows - 1) * Spacing.y;
  return FitContent && FitHeight(height);
}

}  // namespace Stonemere
