#include "platform/voxel/Chunk.h"

#include <algorithm>

namespace Stonemere {

Chunk::Chunk(Vector3Int coord) : _coord(coord) { ShareUniform(Voxel{}); }

Chunk::Chunk(const Chunk& other)
    : AboveSurface(other.AboveSurface),
      HasContent(other.HasContent),
      Modified(other.Modified),
      Revision(other.Revision),
      Rendered(other.Rendered),
      QueuedForRefresh(other.QueuedForRefresh),
      SavedRevision(other.SavedRevision),
      _coord(other._coord) {
  if (other.IsUniform()) {
    _voxels = other._voxels;
    return;
  }
  _owned = VoxelBlockPool::Acquire();
  *_owned = *other._owned;
  _voxels = _owned;
}

Chunk& Chunk::operator=(const Chunk& other) {
  if (this == &other) return *this;
  AboveSurface = other.AboveSurface;
  HasContent = other.HasContent;
  Modified = other.Modified;
  Revision = other.Revision;
  Rendered = other.Rendered;
  QueuedForRefresh = other.QueuedForRefresh;
  SavedRevision = other.SavedRevision;
  _coord = other._coord;
  if (other.IsUniform()) {
    ReleaseOwnStorage();
    _voxels = other._voxels;
  } else {
    Own() = *other._owned;
  }
  return *this;
}

Chunk::~Chunk() { ReleaseOwnStorage(); }

void Chunk::TakeOwnStorage() {
  VoxelArray* block = VoxelBlockPool::Acquire();
  if (_voxels) *block = *_voxels;
  _owned = block;
  _voxels = block;
}

void Chunk::ReleaseOwnStorage() {
  if (!_owned) return;
  VoxelBlockPool::Release(_owned);
  _owned = nullptr;
  _voxels = nullptr;
}

void Chunk::ShareUniform(const Voxel& value) {
  if (const VoxelArray* shared = VoxelBlockPool::Uniform(value)) {
    ReleaseOwnStorage();
    _voxels = shared;
    return;
  }
  // Too many distinct uniform values in use: keep (or take) storage of its own.
  Own().fill(value);
}

bool Chunk::Compact() {
  if (IsUniform()) return true;
  const Voxel first = (*_owned)[0];
  if (!std::all_of(_owned->begin() + 1, _owned->end(), [&first](const Voxel& v) { return v == first; })) return false;
  ShareUniform(first);
  return IsUniform();
}

}  // namespace Stonemere
