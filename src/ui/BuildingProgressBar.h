#pragma once
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Stonemere {

class Button;
class DataManager;
class FinishBuilding;
class Label;
class MaterialList;
class PlayerActions;
class Slider;
class UIManager;
class UIStack;

// The HUD's bar for the building under construction: how many of its cells are still to be
// filled and the blocks they take against the stock, the layer view's steps, with the buttons that open the pay-to-finish and the remove dialogs for it. Shown while
// the building code reports progress, hidden when it stops.
class BuildingProgressBar : public Component {
 public:
  static constexpr int ClickSound = 0;

  // Scene-authored.
  GameObject* _panel = nullptr;  // what is shown and hidden
  Slider* _sliderProgress = nullptr;
  Label* _textProgress = nullptr;
  Button* _finishBuildingButton = nullptr;
  Button* _removeBuildingButton = nullptr;
  Button* _layerUpButton = nullptr;    // the layer view, a layer up
  Button* _layerDownButton = nullptr;  // and down
  FinishBuilding* _finishBuilding = nullptr;
  UIStack* _removeBuilding = nullptr;
  PlayerActions* _playerManager = nullptr;
  DataManager* _dataManager = nullptr;  // the building's model and the stock
  MaterialList* _materials = nullptr;   // the blocks still to be filled against the stock
  UIManager* _uiManager = nullptr;
  Event<int> PlayAudio;
  std::function<void(int direction)> StepLayerView;

  // `amount` cells of `total` are still to be filled.
  void SetProgressBuilding(int amount, int total);
  void DeactiveProgressBuilding();
  void OpenFinishBuilding();
  void OpenRemoveBuilding();

  void Awake() override;

 private:
  void ShowMaterials();
};

}  // namespace Stonemere
