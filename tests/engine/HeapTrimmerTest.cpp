#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/HeapTrimmer.h"

namespace Stonemere {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SanitizerHeap = true;  // the sanitizer's allocator, not the one trimmed
#else
constexpr bool SanitizerHeap = false;
#endif

constexpr double Megabyte = 1024.0 * 1024.0;

// Blocks of 64 KB, every eighth kept live: the freed ones lie between live blocks, where the
// heap cannot shrink past them, as chunk meshes and frame buffers freed in any order do.
TEST(HeapTrimmer, GivesBackFreedPagesThatLieBetweenLiveBlocks) {
  if (SanitizerHeap) GTEST_SKIP() << "the sanitizer keeps freed memory in quarantine";
  constexpr std::size_t BlockBytes = 64 * 1024, Blocks = 512;
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t i = 0; i < Blocks; ++i) {
    blocks.push_back(std::make_unique<char[]>(BlockBytes));
    std::memset(blocks.back().get(), int(i), BlockBytes);
  }
  int kept = 0;
  for (std::size_t i = 0; i < Blocks; ++i) {
    if (i % 8 == 7) {
      kept += blocks[i][0];
      continue;
    }
    blocks[i].reset();
  }
  EXPECT_GT(kept, 0);
  const double freed = double(Blocks / 8 * 7 * BlockBytes) / Megabyte;  // 28 MB
  const double beforeTrim = HeapTrimmer::ResidentBytes() / Megabyte;

  HeapTrimmer trimmer(3600.0);  // only the trim asked for below
  trimmer.TrimNow();
  const double afterTrim = HeapTrimmer::ResidentBytes() / Megabyte;
  EXPECT_LT(afterTrim, beforeTrim - freed * 0.75) << "resident before the trim " << beforeTrim << " MB";
  EXPECT_EQ(trimmer.Trims(), 1);
  EXPECT_GE(trimmer.LongestTrimMs(), 0.0);
}

}  // namespace
}  // namespace Stonemere
