#pragma once
#include "ui/UIStack.h"

namespace Stonemere {

class BuildingPreview;
class Button;
class DualTouchController;
class Label;

// The placement preview's button bar: cancel, rotate, start building, and pay to finish at
// once (its label shows the gold). While it is on top, taps on the world move the preview.
class PreviewModelUI : public UIStack {
 public:
  // ---- Authored in the scene ----
  Button* _cancelBuildingPreview = nullptr;
  Button* _startBuildingPreview = nullptr;
  Button* _rotateBuildingPreview = nullptr;
  Button* _finishBuildingButton = nullptr;
  Label* _finishBuildingTextAmount = nullptr;
  DualTouchController* _dualTouchController = nullptr;  // taps move the preview; unset on desktop

  // The buttons act on `preview`.
  void Connect(BuildingPreview& preview);
  void SetFinishText(const std::string& text);
  void OnChangeEnable() override;
  void OnChangeDisable() override;
};

}  // namespace Stonemere
