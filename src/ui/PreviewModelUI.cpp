/*
 * Turns the bar's buttons into calls on a building preview and keeps the touch controller enabled
 * only while this screen is on. Missing buttons are skipped.
 */
#include "ui/PreviewModelUI.h"

#include "building/BuildingPreview.h"
#include "input/DualTouchController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Stonemere {

// The handlers hold a reference to `preview`, so it must outlive every click. Calling this twice
// would add a second set of handlers.
void PreviewModelUI::Connect(BuildingPreview& preview) {
  if (_cancelBuildingPreview) _cancelBuildingPreview->OnClick.Add([&preview] { preview.Cancel(); });
  if (_startBuildingPreview) _startBuildingPreview->OnClick.Add([&preview] { preview.Start(); });
  if (_rotateBuildingPreview) _rotateBuildingPreview->OnClick.Add([&preview] { preview.Rotate(); });
  if (_finishBuildingButton) _finishBuildingButton->OnClick.Add([&preview] { preview.PayToFinish(); });
}

void PreviewModelUI::SetFinishText(const std::string& text) {
  if (_finishBuildingTextAmount) _finishBuildingTextAmount->Text = text;
}

void PreviewModelUI::OnChangeEnable() {
  if (_dualTouchController) _dualTouchController->EnableInputController();
}

void PreviewModelUI::OnChangeDisable() {
  if (_dualTouchController) _dualTouchController->DisableInputController();
}

}  // namespace Stonemere
