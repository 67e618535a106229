#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/BuildingData.h"
#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

class GameObject;
class PlayerActions;
class VoxelWorld;
struct BuildingFactory;

// The model capture tool, a designer's aid in the world: two marked corners capture every
// block between them as a building model of ghost cells (saved in the data folder's buildings/
// with a sidecar, so it joins the shop at the next start), and a third mark is where a model
// or the test volume is rebuilt in real blocks to check it.
class ToolModel : public Component {
 public:
  // ---- Authored in the scene ----
  Vector3 FirstPosition, SecondPosition;  // corners of the capture region (scene coordinates)
  VoxelWorld* Environment = nullptr;
  Stonemere::PlayerActions* PlayerManager = nullptr;
  GameObject* DiamondOne = nullptr;  // markers of the three positions
  GameObject* DiamondTwo = nullptr;
  GameObject* DiamondThree = nullptr;
  std::string CurrentBlock = "1";  // carried, not read
  std::shared_ptr<const ModelTemplate> ModelDefinition;  // rebuilt by LoadModelFromMy; the last capture
  Vector2 Range{0.0f, 256.0f};  // layers rebuilt: from x up to, not including, y
  std::int32_t CurrentBuilding = 0;  // catalog building placed by LoadModelFor2D
  const Stonemere::BuildingFactory* BuildingFactory = nullptr;
  // Where captures are saved (the data folder; none: kept in memory only), the file name they
  // start from, and the shop entry a new capture gets until its sidecar is edited.
  std::filesystem::path DataFolder;
  std::string CaptureName = "captured";
  BuildingData NewBuilding;
  // The test volume and the block it is rebuilt in.
  std::filesystem::path TestVolumeFile = "Test/mutoufangzi.vox.bytes";
  std::string TestVolumeBlock = "1";

  void SetFirstPosition(Vector3 position);
  void SetSecondPosition(Vector3 position);
  void SetThreePosition(Vector3 position);
  // The corner keys in order: first, second, third.
  void SetCorner(int corner, Vector3 position);

  // Captures the marked region as ModelDefinition and saves it as a building.
  void StartCreate();
  // The marked region's model: one ghost cell per block, in build order.
  std::shared_ptr<ModelTemplate> Capture() const;
  static std::shared_ptr<ModelTemplate> CreateAsset(std::vector<TemplateCell> bits, Vector3 size);

  // Rebuilds ModelDefinition's layers in Range in real blocks at the third mark.
  void LoadModelFromMy();
  // Rebuilds the test volume's layers in Range at the third mark, in TestVolumeBlock.
  void LoadModelFromOther();
  // The catalog's CurrentBuilding whole next to the player.
  void LoadModelFor2D();

 private:
  void SaveCapture(const ModelTemplate& model);
  // Range as whole layers, clipped to 0..height.
  std::pair<int, int> Layers(int height) const;
  Vector3Int ThirdMark() const;
};

}  // namespace Stonemere
