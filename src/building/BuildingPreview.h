#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

class BuildingShopLink;
class BuildingSites;
class GameObject;
class ModelTemplate;
class PlayerActions;

// Where a building picked in the shop will stand: a highlighted copy of its model that follows
// the player's taps under the building camera, turned in quarter turns, with a warning plate
// under it while its box meets a placed building. Start places it through BuildingSites; pay to
// finish takes the gold first and then has the timed builder complete it.
class BuildingPreview : public Component {
 public:
  // Gold per model cell for finishing at once.
  static constexpr int FinishGoldPerCell = 10;
  static constexpr int ClickSound = 0;

  // ---- Authored in the scene ----
  PlayerActions* _player = nullptr;
  BuildingSites* _sites = nullptr;
  BuildingShopLink* _buildingShop = nullptr;    // the building picked in the shop
  GameObject* _warningOverlapBuilding = nullptr;  // the flat plate shown on an overlap
  float _modelBuildPreviewOffset = 0.0f;        // extra height in whole blocks (negative counts as 0)
  // The preview's button bar: opened (after the stack went home) on entering; the label of the
  // pay-to-finish button is set through FinishLabel.
  std::function<void()> OpenPreviewScreen;
  std::function<void()> GoHomeScreen;
  std::function<void(const std::string&)> FinishLabel;
  std::function<void(int id)> PlayAudio;

  // Enters the preview when it is off and leaves it when it is on.
  void ChangeModeCameraPreviewBuilding();
  // Re-anchors on the input's target voxel (when updatePosition) and redraws the highlight and
  // the warning plate. Nothing happens while the preview is off or nothing is picked.
  void ModelBuildPreviewUpdate(bool updatePosition);
  // Leaves the preview and hides its model (true), or only hides the plate when it was off.
  bool ModelPreviewCancel();
  // Places the previewed building where the preview stands; false leaves the preview on.
  bool StartBuildingModel();
  // The bar's buttons.
  void Cancel();
  void Rotate();
  void Start();
  void PayToFinish();

  // Where a model highlight turned by rotationDegrees is drawn so that its cells cover those of
  // a building with this origin (world coordinates): the highlight turns about a cell's middle.
  static Vector3d DrawnOrigin(Vector3d origin, int rotationDegrees);
  // The whole-number origin (world coordinates) the building gets when anchored at `anchor`:
  // the footprint centred on the anchor's column, its floor offsetY blocks off the anchor's cell.
  static Vector3d PlacementOrigin(Vector3d anchor, const ModelTemplate& model, int rotationDegrees);
  // Gold for finishing the picked building at once; 0 without one.
  int FinishPrice() const;

  bool Active() const;
  int RotationDegrees() const { return _buildRotationDegrees; }
  Vector3d Anchor() const { return _modelBuildPreviewPosition; }
  GameObject* PreviewObject() const { return _modelBuildPreviewGO; }
  // Whether the warning plate shows.
  bool WarningShown() const;

 private:
  void Enter();
  void Leave();
  // The anchor on voxel centre `centre` (world coordinates): one lower on plants, raised by the
  // preview offset.
  Vector3d AnchorOn(Vector3d centre, bool vegetation);
  void ShowWarning(Vector3d origin, const ModelTemplate& model);
  const ModelTemplate* PickedModel() const;
  // Whether the anchor is in front of the camera and on screen.
  bool AnchorInView() const;

  Vector3d _modelBuildPreviewPosition;
  GameObject* _modelBuildPreviewGO = nullptr;
  int _buildRotationDegrees = 0;
};

}  // namespace Stonemere
