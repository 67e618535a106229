#include "data/BuildingFrame.h"

#include <cmath>

namespace Stonemere {

Vector2Int BuildingFrame::Turn(int x, int z, int rotationDegrees) {
  switch (rotationDegrees) {
    case 90: return {z, -x};
    case 180: return {-x, -z};
    case 270: return {-z, x};
    default: return {x, z};
  }
}

Vector2Int BuildingFrame::Unturn(int dx, int dz, int rotationDegrees) {
  switch (rotationDegrees) {
    case 90: return {-dz, dx};
    case 180: return {-dx, -dz};
    case 270: return {dz, -dx};
    default: return {dx, dz};
  }
}

Vector3 BuildingFrame::VoxelPosition(int voxelIndex) const {
  const Vector3Int local = _model->CellPosition(voxelIndex);
  const Vector2Int offset = Turn(local.x, local.z, _rotation);
  return {_origin.x + float(offset.x), _origin.y + float(local.y), _origin.z + float(offset.y)};
}

Vector3 BuildingFrame::CellPosition(int cellIndex) const {
  return VoxelPosition(_model->Cells[std::size_t(cellIndex)].voxelIndex);
}

Vector3 BuildingFrame::CellCentre(Vector3 position) {
  return {std::floor(position.x) + 0.5f, std::floor(position.y) + 0.5f, std::floor(position.z) + 0.5f};
}

Vector3Int BuildingFrame::LocalCell(Vector3 position) const {
  const int dx = int(std::floor(position.x - _origin.x));
  const int dz = int(std::floor(position.z - _origin.z));
  const Vector2Int local = Unturn(dx, dz, _rotation);
  const int ly = int(std::floor(position.y)) - int(std::floor(_origin.y));
  return {local.x, ly, local.y};
}

int BuildingFrame::VoxelIndexAt(Vector3 position) const {
  const Vector3Int cell = LocalCell(position);
  return _model->Contains(cell.x, cell.y, cell.z) ? _model->VoxelIndex(cell.x, cell.y, cell.z) : -1;
}

}  // namespace Stonemere
