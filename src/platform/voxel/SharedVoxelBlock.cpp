/*
 * Counts the holders of a pooled voxel block and returns it to the pool with the last one.
 */
#include "platform/voxel/SharedVoxelBlock.h"

#include <utility>

namespace Stonemere {

SharedVoxelBlock SharedVoxelBlock::Acquire() {
  SharedVoxelBlock block;
  block._shared = new Shared{VoxelBlockPool::Acquire(), 1};
  return block;
}

SharedVoxelBlock::SharedVoxelBlock(const SharedVoxelBlock& other) : _shared(other._shared) {
  // Relaxed is enough: the source's own count keeps the block alive meanwhile.
  if (_shared) _shared->Holders.fetch_add(1, std::memory_order_relaxed);
}

SharedVoxelBlock::SharedVoxelBlock(SharedVoxelBlock&& other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}

SharedVoxelBlock& SharedVoxelBlock::operator=(SharedVoxelBlock other) noexcept {
  // The old block leaves with the by-value parameter, which also makes self-assignment harmless.
  std::swap(_shared, other._shared);
  return *this;
}

SharedVoxelBlock::~SharedVoxelBlock() { Reset(); }

void SharedVoxelBlock::Reset() {
  Shared* shared = std::exchange(_shared, nullptr);
  if (!shared || shared->Holders.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  VoxelBlockPool::Release(shared->Voxels);
  delete shared;
}

}  // namespace Stonemere
