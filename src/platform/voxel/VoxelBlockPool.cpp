/*
 * Hands out voxel blocks and takes them back through one process-wide state behind a single mutex.
 * Acquire prefers a spare over a new allocation, and Release keeps the block as a spare until the
 * limit is reached. Uniform blocks are separate: the pool owns them, and they are never counted or
 * recycled.
 */
#include "platform/voxel/VoxelBlockPool.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Stonemere {

namespace {

// Few values ever fill a whole chunk (air, the deep rock, open water); past this many the
// lookup would cost more than it saves.
constexpr std::size_t MaxUniformValues = 32;

// Mutex guards every other field. Spares holds blocks that nobody uses, while InUse counts only
// those from Acquire.
struct PoolState {
  std::mutex Mutex;
  std::vector<VoxelBlockPool::Block*> Spares;
  std::size_t SpareLimit = 512;
  std::size_t InUse = 0;
  std::vector<std::pair<Voxel, std::unique_ptr<VoxelBlockPool::Block>>> Uniform;
};

// Never destroyed: chunks held by static objects may be released after other statics are gone.
PoolState& State() {
  static PoolState* state = new PoolState();
  return *state;
}

}  // namespace

VoxelBlockPool::Block* VoxelBlockPool::Acquire() {
  PoolState& s = State();
  {
    std::lock_guard lock(s.Mutex);
    ++s.InUse;
    if (!s.Spares.empty()) {
      Block* block = s.Spares.back();
      s.Spares.pop_back();
      return block;
    }
  }
  // Allocates after the lock is dropped, so other threads need not wait for the allocator.
  return new Block;
}

// Takes only blocks from Acquire; one from Uniform still belongs to its unique_ptr and would be
// freed twice.
void VoxelBlockPool::Release(Block* block) {
  if (!block) return;
  PoolState& s = State();
  {
    std::lock_guard lock(s.Mutex);
    --s.InUse;
    if (s.Spares.size() < s.SpareLimit) {
      s.Spares.push_back(block);
      return;
    }
  }
  delete block;
}

const VoxelBlockPool::Block* VoxelBlockPool::Uniform(const Voxel& value) {
  PoolState& s = State();
  std::lock_guard lock(s.Mutex);
  for (const auto& [v, block] : s.Uniform)
    if (v == value) return block.get();
  if (s.Uniform.size() >= MaxUniformValues) return nullptr;
  auto block = std::make_unique<Block>();
  block->fill(value);
  s.Uniform.emplace_back(value, std::move(block));
  // The pointer stays valid when the vector grows, because only the unique_ptr moves and not the
  // block.
  return s.Uniform.back().second.get();
}

void VoxelBlockPool::SetSpareLimit(std::size_t blocks) {
  PoolState& s = State();
  // Surplus blocks are collected under the lock and deleted after it.
  std::vector<Block*> surplus;
  {
    std::lock_guard lock(s.Mutex);
    s.SpareLimit = blocks;
    while (s.Spares.size() > blocks) {
      surplus.push_back(s.Spares.back());
      s.Spares.pop_back();
    }
  }
  for (Block* block : surplus) delete block;
}

std::size_t VoxelBlockPool::SpareLimit() {
  std::lock_guard lock(State().Mutex);
  return State().SpareLimit;
}

std::size_t VoxelBlockPool::SpareBlocks() {
  std::lock_guard lock(State().Mutex);
  return State().Spares.size();
}

std::size_t VoxelBlockPool::BlocksInUse() {
  std::lock_guard lock(State().Mutex);
  return State().InUse;
}

void VoxelBlockPool::ReleaseSpares() {
  PoolState& s = State();
  std::vector<Block*> spares;
  {
    std::lock_guard lock(s.Mutex);
    // Empties the list but leaves the limit as it was, so blocks released later become spares
    // again.
    spares.swap(s.Spares);
  }
  for (Block* block : spares) delete block;
}

}  // namespace Stonemere
