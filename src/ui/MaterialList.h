#pragma once
#include <string>
#include <vector>

#include "data/BuildingMaterials.h"
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace Stonemere {

class Label;

// The blocks a building needs, one row per kind: "Stone 40/300", needed over in stock, and a
// kind the stock cannot cover marked in red with what is short, listed first.
class MaterialList : public Component {
 public:
  // Scene-authored look of the rows, which go one under the other from the top of the object.
  float Width = 400.0f;  // of the rows, when the object has no rectangle
  float RowHeight = 40.0f;
  int MaxRows = 6;  // kinds beyond these are summed up in one last row
  bool FromBottom = false;  // rows stack up from the bottom edge instead of down from the top
  Color Shadow{0.0f, 0.0f, 0.0f, 0.7f};  // keeps the rows readable over the world
  std::string BackSprite;  // a plate under the rows; none when empty
  float Padding = 0.0f;    // between the plate's edge and the text
  float FontSize = 28.0f;
  Color Enough{1.0f, 1.0f, 1.0f, 1.0f};
  Color Short{1.0f, 0.4f, 0.35f, 1.0f};

  void Show(const std::vector<BuildingMaterials::Need>& needs);
  void Clear();
  const std::vector<Label*>& Rows() const { return _rows; }

  static std::string RowText(const BuildingMaterials::Need& need);

 private:
  float RowWidth() const;
  Label& AddRow(std::size_t index, std::size_t count, const std::string& name, const std::string& text, bool shortOf);
  void AddBack(std::size_t count);

  std::vector<Label*> _rows;
};

}  // namespace Stonemere
