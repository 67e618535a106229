/*
 * Compares the panel's height with its width in every Update and rearranges the shop only when the
 * answer changes.
 */
#include "app/BuildingShopLayout.h"

#include "platform/ui/RectTransform.h"

namespace Stonemere {

void BuildingShopLayout::Update() {
  if (!Panel || !Cards || !Preview) return;
  const Vector2 size = Panel->Size();
  const bool tall = size.y > size.x;
  if (int(tall) != _laidOutTall) Apply(tall);
}

namespace {
void Place(RectTransform& rect, Vector2 anchor, Vector2 pivot, Vector2 at, Vector2 size) {
  rect.SetAnchors(anchor, anchor);
  rect.Pivot = pivot;
  rect.AnchoredPosition = at;
  rect.SizeDelta = size;
}
}  // namespace

void BuildingShopLayout::Apply(bool tall) {
  _laidOutTall = int(tall);
  const float margin = 24.0f;
  if (tall) {
    // The margins run left, bottom, right, top. With the default sizes the cards leave 600 + 48 =
    // 648 free below them here, and 488 on the right in the wide case.
    Cards->Stretch(margin, PaneHeight + 2 * margin, margin, TabsHeight);
    Preview->SetAnchors({0, 0}, {1, 0});
    Preview->Pivot = {0.5f, 0.0f};
    Preview->SizeDelta = {-2 * margin, PaneHeight};
    Preview->AnchoredPosition = {0, margin};
    if (Icon) Icon->AnchoredPosition = {-120, -190};
    if (Materials) Place(*Materials, {1, 1}, {1, 1}, {-30, -70}, {340, 136});
  } else {
    Cards->Stretch(margin, margin, PaneWidth + 2 * margin, TabsHeight);
    Preview->SetAnchors({1, 0}, {1, 1});
    Preview->Pivot = {1.0f, 0.5f};
    // The anchors stretch vertically, so this is a difference from the panel's height: 134 less.
    // Moving the centre down by 43 then leaves 110 for the tabs above and 24 below.
    Preview->SizeDelta = {PaneWidth, -(TabsHeight + margin)};
    Preview->AnchoredPosition = {-margin, (margin - TabsHeight) * 0.5f};
    if (Icon) Icon->AnchoredPosition = {0, -190};
    if (Materials) Place(*Materials, {0.5f, 1}, {0.5f, 0.5f}, {0, -480}, {PaneWidth - 60, 136});
  }
}

}  // namespace Stonemere
