#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

class RectTransform;

// Keeps the building shop readable on any window: the picked building's pane sits beside the
// cards on a wide panel and below them on a tall one, so the cards keep two or more columns.
class BuildingShopLayout : public Component {
 public:
  RectTransform* Panel = nullptr;
  RectTransform* Cards = nullptr;
  RectTransform* Preview = nullptr;
  RectTransform* Icon = nullptr;       // the picked building's thumbnail, in the pane
  RectTransform* Materials = nullptr;  // in the pane: under the block count, or beside the icon
  float PaneWidth = 440.0f;   // beside the cards
  float PaneHeight = 600.0f;  // below the cards
  float TabsHeight = 110.0f;  // above the cards

  void Update() override;
  // Lays the panel out for its current shape.
  void Apply(bool tall);

 private:
  int _laidOutTall = -1;  // -1 before the first layout
};

}  // namespace Stonemere
