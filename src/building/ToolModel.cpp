/*
 * Captures the blocks between two marked corners as a building model made of ghost cells, and
 * places models back into the world for inspection. SetCorner records the marks, and StartCreate
 * reads the box, keeps the result in ModelDefinition and saves it when a data folder is set.
 * LoadModelFromMy rebuilds that kept model and LoadModelFromOther a volume read from disk, both
 * from the third mark and cut to the layers in Range. LoadModelFor2D instead hands a catalog
 * building to the player object.
 */
#include "building/ToolModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "building/PlayerActions.h"
#include "data/BuildingFactory.h"
#include "data/PlayerBuildingFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxUtils.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
// Moving a marker also shows it, so one that starts inactive appears when its corner is first set.
void MoveMarker(GameObject* marker, Vector3 position) {
  if (!marker) return;
  marker->GetTransform().SetPosition(position);
  marker->SetActive(true);
}

// The voxel a scene position lies in. Floored, not truncated: a corner at -3.5 is in voxel -4.
Vector3Int CellOf(Vector3 position) {
  return {int(std::floor(position.x)), int(std::floor(position.y)), int(std::floor(position.z))};
}

// Takes a voxel in scene coordinates and gives its centre in world coordinates. The half keeps the
// point well inside the voxel, away from the faces it shares with its neighbours.
Vector3d CentreOf(Vector3Int cell) { return FloatingOrigin::SceneToWorld(Vector3d{cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}); }
}  // namespace

void ToolModel::SetFirstPosition(Vector3 position) {
  FirstPosition = position;
  MoveMarker(DiamondOne, position);
}

void ToolModel::SetSecondPosition(Vector3 position) {
  SecondPosition = position;
  MoveMarker(DiamondTwo, position);
}

// The third corner has no field here: the marker's own transform holds it, and ThirdMark reads it
// back from there.
void ToolModel::SetThreePosition(Vector3 position) { MoveMarker(DiamondThree, position); }

// Any corner number other than 0, 1 or 2 changes nothing.
void ToolModel::SetCorner(int corner, Vector3 position) {
  if (corner == 0) SetFirstPosition(position);
  if (corner == 1) SetSecondPosition(position);
  if (corner == 2) SetThreePosition(position);
}

std::shared_ptr<ModelTemplate> ToolModel::CreateAsset(std::vector<TemplateCell> bits, Vector3 size) {
  auto model = std::make_shared<ModelTemplate>();
  model->sizeX = int(size.x);
  model->sizeY = int(size.y);
  model->sizeZ = int(size.z);
  model->Cells = std::move(bits);
  return model;
}

std::shared_ptr<ModelTemplate> ToolModel::Capture() const {
  // The sizes are whole distances between the corners, so the far corner's own voxel is outside
  // the box. Corners at x 2.5 and 6.5 give size 4, covering voxels 2 to 5, and corners level on
  // one axis give an empty box.
  const int dx = std::abs(int(SecondPosition.x - FirstPosition.x));
  const int dy = std::abs(int(SecondPosition.y - FirstPosition.y));
  const int dz = std::abs(int(SecondPosition.z - FirstPosition.z));
  const Vector3Int start = CellOf({std::min(FirstPosition.x, SecondPosition.x), std::min(FirstPosition.y, SecondPosition.y),
                                   std::min(FirstPosition.z, SecondPosition.z)});
  std::vector<TemplateCell> cells;
  std::vector<std::string> withoutGhost;
  // Counts every voxel visited, skipped ones too, which is why it advances in the loop header.
  // With y outermost and x innermost it equals x + dx * (z + dz * y), the cell's voxel index in
  // the model: for dx 4 and dz 3, the voxel at x 1, y 1, z 2 gets 21.
  int count = 0;
  for (int y = 0; y < dy && Environment; ++y)
    for (int z = 0; z < dz; ++z)
      for (int x = 0; x < dx; ++x, ++count) {
        const Voxel voxel = Environment->GetVoxel(CentreOf({start.x + x, start.y + y, start.z + z}), false);
        if (voxel.IsEmpty() || voxel.IsHole()) continue;
        const BlockTypeList& types = Environment->BlockTypes();
        const std::string& name = types[voxel.Type].Name;
        // Ghosts are paired with blocks by name alone: "Stone" needs a type called "Stone Trans".
        // Renaming either one breaks the pair.
        const int ghost = types.Find(name + " Trans");
        // A block with no ghost (water, flowers, a ghost itself) cannot be laid out cell by cell.
        if (ghost < BlockTypeList::FirstContentIndex) {
          // Each name is kept once, giving one warning per block type instead of one per voxel.
          if (std::find(withoutGhost.begin(), withoutGhost.end(), name) == withoutGhost.end()) withoutGhost.push_back(name);
          continue;
        }
        // The block's own tint, so the building comes back the colour it was captured in.
        cells.push_back({count, ghost, types[ghost].Name, voxel.Tint});
      }
  for (const std::string& name : withoutGhost)
    Log::Warning("Capture: the block \"" + name + "\" has no ghost type to build from; its cells are left out");
  return CreateAsset(std::move(cells), {float(dx), float(dy), float(dz)});
}

void ToolModel::StartCreate() {
  const std::shared_ptr<ModelTemplate> model = Capture();
  // Set before the save is tried, so a capture that fails to save can still be rebuilt by
  // LoadModelFromMy.
  ModelDefinition = model;
  Log::Info("Captured " + std::to_string(model->Cells.size()) + " blocks in " + std::to_string(model->sizeX) + " x " +
            std::to_string(model->sizeY) + " x " + std::to_string(model->sizeZ) + " cells");
  if (!DataFolder.empty() && Environment) SaveCapture(*model);
}

// Needs Environment to be set, which StartCreate checks before calling.
void ToolModel::SaveCapture(const ModelTemplate& model) {
  std::filesystem::path savedAs;
  std::string error;
  if (!PlayerBuildingFolder::Save(DataFolder, CaptureName, model, NewBuilding, Environment->BlockTypes(), savedAs, error)) {
    Log::Warning("The capture is not saved: " + error);
    return;
  }
  Log::Info("The capture is saved as " + savedAs.string() + "; it joins the building shop at the next start");
}

// The layers to place as a half-open span, first included and end excluded. For a height of 10, a
// Range of 2 to 5 places layers 2, 3 and 4, and one of 2 to 50 stops at 10. When end is not above
// first, nothing is placed.
std::pair<int, int> ToolModel::Layers(int height) const {
  return {std::max(0, int(Range.x)), std::min(height, int(Range.y))};
}

// Without a third marker the result is voxel 0, 0, 0 of the scene, and models are built from
// there.
Vector3Int ToolModel::ThirdMark() const {
  return DiamondThree ? CellOf(DiamondThree->GetTransform().Position()) : Vector3Int{};
}

void ToolModel::LoadModelFromMy() {
  if (!ModelDefinition || !Environment) return;
  const ModelTemplate& model = *ModelDefinition;
  const BlockTypeList& types = Environment->BlockTypes();
  const auto [first, end] = Layers(model.sizeY);
  const Vector3Int at = ThirdMark();
  for (const TemplateCell& cell : model.Cells) {
    const Vector3Int local = model.CellPosition(cell.voxelIndex);
    // The type must be checked before it is used as an index on the next line. Layers cut off
    // below leave a gap: layer 2 still lands 2 above the mark.
    if (local.y < first || local.y >= end || !types.IsValid(cell.Type)) continue;
    // Captured cells hold ghost types, so the real block is looked up here; a type with no valid
    // replacement is placed as it is.
    const int real = types[cell.Type].ReplacementType;
    Environment->VoxelPlace(CentreOf({at.x + local.x, at.y + local.y, at.z + local.z}),
                            types.IsValid(real) ? real : cell.Type, cell.finalColor, 1.0f, 0, false, true);
  }
}

void ToolModel::LoadModelFromOther() {
  Log::Info("Load");
  if (!Environment) return;
  const std::filesystem::path file = DataFolder / TestVolumeFile;
  std::string bytes, error;
  FastVolume volume;
  // The read comes first and a failure skips the parsing, so the error logged belongs to the step
  // that failed.
  if (!AtomicFile::Read(file, bytes, error) ||
      !VoxUtils::LoadFastVolume({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, volume, error)) {
    Log::Warning("The test volume " + file.string() + " cannot be used: " + error);
    return;
  }
  const BlockType* block = Environment->BlockTypes().FindType(TestVolumeBlock);
  if (!block) {
    Log::Warning("The test volume's block \"" + TestVolumeBlock + "\" is not a block type");
    return;
  }
  const auto [first, end] = Layers(volume.SizeY);
  const Vector3Int at = ThirdMark();
  // Any value but 0 counts as filled, and all filled cells get the same block and tint. The volume
  // starts 3 voxels from the mark in x and z but level with it in y: with the mark at x 10, its
  // first column stands at 13.
  for (int y = first; y < end; ++y)
    for (int z = 0; z < volume.SizeZ; ++z)
      for (int x = 0; x < volume.SizeX; ++x)
        if (volume.At(x, y, z) != 0)
          Environment->VoxelPlace(CentreOf({at.x + 3 + x, at.y + y, at.z + 3 + z}), block->Index, block->Tint, 1.0f, 0,
                                  false, true);
}

void ToolModel::LoadModelFor2D() {
  if (!BuildingFactory || !PlayerManager || CurrentBuilding < 0 ||
      CurrentBuilding >= int(BuildingFactory->BuildingDatas.size()))
    return;
  const BuildingData& building = BuildingFactory->BuildingDatas[std::size_t(CurrentBuilding)];
  // A catalog entry may have no model, in which case nothing is built.
  if (building.ModelDefinition) PlayerManager->LoadModelFor2D(*building.ModelDefinition);
}

}  // namespace Stonemere
