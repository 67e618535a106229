#include "ui/MaterialList.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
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
  GameObject::DestroyChildren(GetTransform());
  _rows.clear();
}

Label& MaterialList::AddRow(const std::string& name, const std::string& text, bool shortOf) {
  const RectTransform* box = GetGameObject().GetComponent<RectTransform>();
  const float width = box && box->Size().x > 0.0f ? box->Size().x : Width;
  const float offset = RowHeight * (float(_rows.size()) + 0.5f);
  Label& row = UIFactory::CreateLabel(GetTransform(), name, text, FontSize, {0.5f, FromBottom ? 0.0f : 1.0f},
                                      {0.0f, FromBottom ? offset : -offset}, {width, RowHeight});
  row.Alignment = TextAnchor::MiddleLeft;
  row.Wrap = false;
  row.BestFit = true;
  row.Tint = shortOf ? Short : Enough;
  row.ShadowColor = Shadow;
  _rows.push_back(&row);
  return row;
}

void MaterialList::Show(const std::vector<BuildingMaterials::Need>& needs) {
  Clear();
  std::vector<BuildingMaterials::Need> rows = needs;
  std::stable_partition(rows.begin(), rows.end(), [](const BuildingMaterials::Need& n) { return n.Missing(); });
  const std::size_t shown = rows.size() > std::size_t(MaxRows) ? std::size_t(std::max(MaxRows - 1, 0)) : rows.size();
  for (std::size_t i = 0; i < shown; ++i) AddRow(rows[i].Block, RowText(rows[i]), rows[i].Missing());
  if (shown == rows.size()) return;
  bool shortOf = false;
  for (std::size_t i = shown; i < rows.size(); ++i) shortOf = shortOf || rows[i].Missing();
  AddRow("More", "and " + std::to_string(rows.size() - shown) + " more kinds", shortOf);
}

}  // namespace Stonemere
