#pragma once
#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace Stonemere {

class DataManager;
class PlayerActions;

// Reading a large building layer by layer: the cells of one layer of the building under
// construction still to be filled stand out as a see-through plan over it, stepped up and down
// (PageUp and PageDown, or the building bar's buttons). Stepping past the top or the bottom
// layer ends the view, as does another building, the placement preview or the building's end.
class LayerView : public Component {
 public:
  // ---- Authored in the scene ----
  PlayerActions* _player = nullptr;
  DataManager* _dataManager = nullptr;
  Color PlanColor{0.45f, 0.85f, 1.0f, 0.55f};

  // +1 a layer up, -1 a layer down; from no layer up starts at the bottom, down at the top.
  void Step(int direction);
  void Hide();
  int Layer() const { return _layer; }  // -1: not shown

  void Update() override;

 private:
  // Draws the plan of the current layer; false when there is none to draw.
  bool Show();

  int _layer = -1;
  int _building = -1;        // the building the layer is of
  std::size_t _cellsLeft = 0;  // of that building when the plan was drawn
};

}  // namespace Stonemere
