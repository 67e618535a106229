#include <gtest/gtest.h>

#include <cstddef>

#include "platform/render/ChunkGpuMesh.h"

namespace Stonemere {
namespace {

TEST(ChunkGpuMesh, StorageIsReusedWhileAMeshFillsMoreThanHalfAndOtherwiseTakesASizeStep) {
  struct Case {
    std::size_t Capacity, Bytes, Storage;
  };
  const Case cases[] = {
      {0, 0, 0},            // nothing to hold, nothing made
      {0, 48, 256},         // the smallest step
      {0, 256, 256},        // a step holds exactly its size
      {0, 257, 320},        // 1.25 × 256
      {0, 5000, 5120},      // 1.25 × 4096
      {0, 6000, 6144},      // 1.5 × 4096
      {0, 7000, 7168},      // 1.75 × 4096
      {0, 7169, 8192},      // the next power of two
      {0, 1 << 20, 1 << 20},
      {8192, 8192, 8192},   // the same mesh again
      {8192, 4097, 8192},   // a smaller one still fills more than half
      {8192, 4096, 4096},   // half: the storage shrinks to the mesh's step
      {8192, 100, 256},
      {8192, 0, 0},         // an empty mesh gives its storage back
      {8192, 8193, 10240},  // a larger one takes the next step
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChunkGpuMesh::StorageFor(c.Capacity, c.Bytes), c.Storage) << "capacity " << c.Capacity << ", bytes " << c.Bytes;
}

TEST(ChunkGpuMesh, EveryStepHoldsItsMeshAndWastesAtMostAQuarterPastTheSmallest) {
  for (std::size_t bytes = 1; bytes < (std::size_t(1) << 22); bytes = bytes * 9 / 8 + 1) {
    const std::size_t storage = ChunkGpuMesh::StorageFor(0, bytes);
    EXPECT_GE(storage, bytes);
    if (bytes > 256) {
      EXPECT_LE(storage, bytes + bytes / 4) << bytes;
    }
    // Made anew for the same mesh, the storage is the same step: nothing to reallocate.
    EXPECT_EQ(ChunkGpuMesh::StorageFor(storage, bytes), storage) << bytes;
  }
}

}  // namespace
}  // namespace Stonemere
