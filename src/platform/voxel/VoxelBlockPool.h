#pragma once
#include <array>
#include <cstddef>

#include "platform/voxel/Voxel.h"

namespace Stonemere {

// The voxel storage of chunks: blocks of 16³ voxels. Chunks are made on generation workers and
// dropped on the main thread by the thousand while the player moves; handing every block to
// the allocator and back leaves the freed ones spread over each worker thread's heap, which
// keeps growing. Dropped blocks wait here for the next chunk instead, up to a spare limit.
//
// A chunk whose voxels are all alike (air, or solid rock deep down) points at a shared
// read-only block of that value and takes a block of its own only when it is written to.
// All members are safe to call from any thread.
class VoxelBlockPool {
 public:
  static constexpr int BlockVolume = 16 * 16 * 16;
  using Block = std::array<Voxel, BlockVolume>;

  // A block to write to; its contents are whatever the last user left.
  static Block* Acquire();
  // Gives a block from Acquire back.
  static void Release(Block* block);
  // The shared block holding value in every cell, made on first use; null once too many
  // different values have one (the chunk then keeps storage of its own).
  static const Block* Uniform(const Voxel& value);

  // Blocks kept for reuse at most; those beyond go back to the allocator. The world sets it
  // from its streaming settings.
  static void SetSpareLimit(std::size_t blocks);
  static std::size_t SpareLimit();
  static std::size_t SpareBlocks();
  // Blocks handed out and not yet released.
  static std::size_t BlocksInUse();
  // Releases the spare blocks to the allocator (a world closes).
  static void ReleaseSpares();
};

}  // namespace Stonemere
