#pragma once
#include "data/UserData.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

// Where the cells of a placed building lie. A building is a model put down at a whole-number
// origin and turned by 0, 90, 180 or 270 degrees about the vertical axis (any other value counts
// as 0). A 90 degree turn takes (1, 0, 0) to (0, 0, -1) and (0, 0, 1) to (1, 0, 0), the same
// turn DataManager gives a building's extent; the origin cell stays put, so a turned model
// reaches from its origin towards negative x and/or z.
//
// Positions here are scene positions, the ones a building's record stores; convert with the
// world's origin pivot before touching voxels.
class BuildingFrame {
 public:
  BuildingFrame(const ModelTemplate& model, Vector3 origin, int rotationDegrees)
      : _model(&model), _origin(origin), _rotation(rotationDegrees) {}
  BuildingFrame(const ModelTemplate& model, const UserData::AutoBuildingSaving& building)
      : BuildingFrame(model, {building.x, building.y, building.z}, building.Rotation) {}

  // A local (x, z) inside the model to its offset from the origin, and back.
  static Vector2Int Turn(int x, int z, int rotationDegrees);
  static Vector2Int Unturn(int dx, int dz, int rotationDegrees);

  // The scene position of the cell with this voxel index (its lowest corner).
  Vector3 VoxelPosition(int voxelIndex) const;
  // The same for a cell of the model's list; the cell index must be valid.
  Vector3 CellPosition(int cellIndex) const;
  // The centre of the cell a position falls in: each coordinate floored, plus 0.5. The next-cell
  // marker sits there.
  static Vector3 CellCentre(Vector3 position);

  // The model-space cell a scene position falls in: the differences to the origin are floored
  // (x, z), the height is floor(p.y) - floor(origin.y). It may lie outside the model.
  Vector3Int LocalCell(Vector3 position) const;
  // The voxel index of LocalCell(position), or -1 when that cell is outside the model.
  int VoxelIndexAt(Vector3 position) const;

  const ModelTemplate& Model() const { return *_model; }
  Vector3 Origin() const { return _origin; }
  int Rotation() const { return _rotation; }

 private:
  const ModelTemplate* _model;
  Vector3 _origin;
  int _rotation;
};

}  // namespace Stonemere
