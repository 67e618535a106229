/*
 * Switches a chunk between two states: reading a shared block of one value with _owned empty, or
 * reading the block _owned holds. _voxels must point at the block in use after each switch, since
 * the const readers follow it unchecked. Writers arrive through Own and TakeOwnStorage, and
 * Compact leads back through ShareUniform.
 */
#include "platform/voxel/Chunk.h"

#include <algorithm>
#include <utility>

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
      _coord(other._coord),
      _voxels(other._voxels),
      _owned(other._owned) {}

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
  _owned = other._owned;
  _voxels = other._voxels;
  return *this;
}

Chunk::~Chunk() { ReleaseOwnStorage(); }

// Also when the own block is shared with a copy: the copy keeps reading the old one.
void Chunk::TakeOwnStorage() {
  SharedVoxelBlock block = SharedVoxelBlock::Acquire();
  // Copied before _owned is replaced, which may give up the last hold on the block _voxels points
  // into.
  if (_voxels) *block.Get() = *_voxels;
  _owned = std::move(block);
  _voxels = _owned.Get();
}

void Chunk::ReleaseOwnStorage() {
  if (!_owned) return;
  _owned.Reset();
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
  // A copy, not a reference: ShareUniform may release the block this voxel lies in.
  const Voxel first = (*_voxels)[0];
  if (!std::all_of(_voxels->begin() + 1, _voxels->end(), [&first](const Voxel& v) { return v == first; })) return false;
  ShareUniform(first);
  // Still false when the pool had no shared block for this value.
  return IsUniform();
}

}  // namespace Stonemere
