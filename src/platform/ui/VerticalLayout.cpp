/*
 * Places the active children downwards from the top edge, then fits the element's own height to
 * the stack if FitContent is set.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/ui/RectTransform.h"

namespace Stonemere {

bool VerticalLayout::Arrange(const UIRect& ownRect) {
  float y = PaddingTop;
  const std::vector<RectTransform*> children = ActiveChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform& child = *children[i];
    const float height = child.SizeDelta.y;
    child.AnchorMin = {0.0f, 1.0f};
    child.AnchorMax = {1.0f, 1.0f};
    // With the anchors stretched across the parent, the size is relative to the parent's width:
    // paddings of 10 and 20 give -30.
    child.SizeDelta.x = -(PaddingLeft + PaddingRight);
    // The position is that of the pivot, so it shifts with it: paddings of 10 and 20 with pivot x
    // 0.5 give 5 - 10 = -5.
    child.AnchoredPosition = {PaddingLeft * (1.0f - child.Pivot.x) - PaddingRight * child.Pivot.x,
                              -y - height * (1.0f - child.Pivot.y)};
    // Spacing goes between children only, so the fitted height has no gap after the last one.
    y += height + (i + 1 < children.size() ? Spacing : 0.0f);
  }
  (void)ownRect;
  return FitContent && FitHeight(y + PaddingBottom);
}

}  // namespace Stonemere
