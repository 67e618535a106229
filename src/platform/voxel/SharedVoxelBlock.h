#pragma once
#include <atomic>

#include "platform/voxel/VoxelBlockPool.h"

namespace Stonemere {

// A chunk's own voxel block, counted, so that a snapshot of the chunk (a save being written on
// the save worker) can keep reading it while the chunk goes on: the chunk copies the block
// before its next write instead of the snapshot copying 32 KB up front. The block goes back to
// the pool with its last holder, on whichever thread that is.
class SharedVoxelBlock {
 public:
  SharedVoxelBlock() = default;
  // A fresh block from the pool (contents left by its last user).
  static SharedVoxelBlock Acquire();
  SharedVoxelBlock(const SharedVoxelBlock& other);
  SharedVoxelBlock(SharedVoxelBlock&& other) noexcept;
  SharedVoxelBlock& operator=(SharedVoxelBlock other) noexcept;
  ~SharedVoxelBlock();

  explicit operator bool() const { return _shared != nullptr; }
  VoxelBlockPool::Block* Get() const { return _shared ? _shared->Voxels : nullptr; }
  // No other holder reads the block: it may be written in place. Acquire pairs with the
  // release of the holder that let go: its reads of the block are over before the chunk writes.
  bool Unique() const { return _shared && _shared->Holders.load(std::memory_order_acquire) == 1; }
  void Reset();

 private:
  struct Shared {
    VoxelBlockPool::Block* Voxels;
    std::atomic<int> Holders;
  };
  Shared* _shared = nullptr;
};

}  // namespace Stonemere
