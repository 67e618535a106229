#include "ui/PreviewModelUI.h"

#include "building/BuildingPreview.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Stonemere {

void PreviewModelUI::Connect(BuildingPreview& preview) {
  if (_cancelBuildingPreview) _cancelBuildingPreview->OnClick.Add([&preview] { preview.Cancel(); });
  if (_startBuildingPreview) _startBuildingPreview->OnClick.Add([&preview] { preview.Start(); });
  if (_rotateBuildingPreview) _rotateBuildingPreview->OnClick.Add([&preview] { preview.Rotate(); });
  if (_finishBuildingButton) _finishBuildingButton->OnClick.Add([&preview] { preview.PayToFinish(); });
}

void PreviewModelUI::SetFinishText(const std::string& text) {
  if (_finishBuildingTextAmount) _finishBuildingTextAmount->Text = text;
}

}  // namespace Stonemere
