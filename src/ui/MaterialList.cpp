/*
 * Turns a list of needed blocks into labels placed under this object. Show discards the earlier
 * rows, puts the short kinds first, works out how many rows fit, then adds the plate and the
 * labels. The plate and the rows share one row count, so both cover the summary row when there is
 * one.
 */
#include "ui/MaterialList.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

namespace Stonemere {

std::string MaterialList::RowText(const BuildingMaterials::Need& need) {
  std::string text = need.Block + " " + std::to_string(need.Needed) + "/" + std::to_string(need.InStock);
  if (need.Missing()) text += ", " + std::to_string(need.Needed - need.InStock) + " short";
  return text;
}

void MaterialList::Clear() {
  // Destroys every child, the plate included, so other objects placed under this one would be lost
  // too. The row pointers are dropped in the same step so that none outlives its label.
  GameObject::DestroyChildren(GetTransform());
  _rows.clear();
}

float MaterialList::RowWidth() const {
  const RectTransform* box = GetGameObject().GetComponent<RectTransform>();
  return box && box->Size().x > 0.0f ? box->Size().x : Width;
}

// Row `index` of `count`, read top down either way: stacked from the bottom, the last is lowest.
Label& MaterialList::AddRow(std::size_t index, std::size_t count, const std::string& name, const std::string& text,
                            bool shortOf) {
  // The half row gives the centre of the label. With three rows of height 40, the first lies 20
  // below the top edge, or 100 above the bottom edge when stacking from there.
  const float offset = RowHeight * (float(FromBottom ? count - 1 - index : index) + 0.5f);
  Label& row = UIFactory::CreateLabel(GetTransform(), name, text, FontSize, {0.5f, FromBottom ? 0.0f : 1.0f},
                                      {0.0f, FromBottom ? offset : -offset}, {RowWidth() - 2 * Padding, RowHeight});
  row.Alignment = TextAnchor::MiddleLeft;
  row.Wrap = false;
  row.BestFit = true;
  row.Tint = shortOf ? Short : Enough;
  row.ShadowColor = Shadow;
  _rows.push_back(&row);
  return row;
}

// A dark plate under the rows, so they read over the world.
void MaterialList::AddBack(std::size_t count) {
  if (BackSprite.empty() || count == 0) return;
  const float height = RowHeight * float(count) + Padding;
  Image& back = UIFactory::CreateImage(GetTransform(), "Back", BackSprite, {0.5f, FromBottom ? 0.0f : 1.0f},
                                       {0.0f, (FromBottom ? 0.5f : -0.5f) * height}, {RowWidth(), height});
  back.RaycastTarget = false;
}

void MaterialList::Show(const std::vector<BuildingMaterials::Need>& needs) {
  Clear();
  std::vector<BuildingMaterials::Need> rows = needs;
  // Stable, so kinds keep their given order within the short group and within the covered one.
  std::stable_partition(rows.begin(), rows.end(), [](const BuildingMaterials::Need& n) { return n.Missing(); });
  // The summary takes one of the allowed rows. With MaxRows 6, nine kinds give five rows and "and
  // 4 more kinds", while six kinds are all listed.
  const std::size_t shown = rows.size() > std::size_t(MaxRows) ? std::size_t(std::max(MaxRows - 1, 0)) : rows.size();
  const std::size_t count = shown == rows.size() ? shown : shown + 1;
  AddBack(count);
  for (std::size_t i = 0; i < shown; ++i) AddRow(i, count, rows[i].Block, RowText(rows[i]), rows[i].Missing());
  if (shown == rows.size()) return;
  bool shortOf = false;
  // The summary row turns red as soon as one of the kinds it hides is short.
  for (std::size_t i = shown; i < rows.size(); ++i) shortOf = shortOf || rows[i].Missing();
  AddRow(shown, count, "More", "and " + std::to_string(rows.size() - shown) + " more kinds", shortOf);
}

}  // namespace Stonemere
