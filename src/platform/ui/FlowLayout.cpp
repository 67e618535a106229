/*
 * Wraps the active children into rows. For each row one loop measures how many children fit, then
 * a second one anchors them to the top left corner and positions them. The summed row heights go
 * to FitHeight when FitContent is set.
 */
#include "platform/ui/FlowLayout.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace Stonemere {

bool FlowLayout::Arrange(const UIRect& ownRect) {
  const std::vector<RectTransform*> children = ActiveChildren();
  const float inner = ownRect.Width - PaddingLeft - PaddingRight;
  float top = PaddingTop;
  std::size_t first = 0;
  while (first < children.size()) {
    // The row: as many children as fit, at least one.
    std::size_t end = first + 1;
    // With inner 100, spacing 10 and three children 40 wide, the second brings used to 90; the
    // third would need 140 and starts a new row.
    float used = children[first]->SizeDelta.x;
    while (end < children.size() && used + Spacing.x + children[end]->SizeDelta.x <= inner) used += Spacing.x + children[end++]->SizeDelta.x;
    const std::size_t count = end - first;
    // That row has 10 left over for one gap, so gap becomes 20. A lone child has no gap to divide
    // by.
    const float gap = SpreadRows && count > 1 ? std::max(Spacing.x, Spacing.x + (inner - used) / float(count - 1)) : Spacing.x;
    float x = PaddingLeft, rowHeight = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
      RectTransform& child = *children[i];
      child.SetAnchor({0.0f, 1.0f});
      child.AnchoredPosition = {x + child.SizeDelta.x * child.Pivot.x, -(top + child.SizeDelta.y * (1.0f - child.Pivot.y))};
      x += child.SizeDelta.x + gap;
      rowHeight = std::max(rowHeight, child.SizeDelta.y);
    }
    top += rowHeight + Spacing.y;
    first = end;
  }
  // The last row also added Spacing.y, which is taken off again.
  const float height = (children.empty() ? top : top - Spacing.y) + PaddingBottom;
  return FitContent && FitHeight(height);
}

}  // namespace Stonemere
