#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Stonemere {

class BlockTypeList;
class Chunk;

// The world save's form of one chunk: a table of the block names it uses (so the save
// survives block types being added or reordered), then the voxels compressed with zstd.
class ChunkCodec {
 public:
  static constexpr int FormatVersion = 1;

  static std::vector<std::uint8_t> Encode(const Chunk& chunk, const BlockTypeList& types);
  // The same with the block names by type index, taken from the list beforehand: the save
  // worker encodes without touching the world's list.
  static std::vector<std::uint8_t> Encode(const Chunk& chunk, std::span<const std::string> typeNames);
  static std::vector<std::string> TypeNames(const BlockTypeList& types);
  // Fills chunk's voxels from a blob. Every length, index and value is checked; a bad blob is
  // reported in error and leaves the chunk untouched. Never throws. Names no longer in the
  // list become empty cells and are counted in unknownNames.
  static bool Decode(std::span<const std::uint8_t> blob, int formatVersion, const BlockTypeList& types, Chunk& chunk,
                     std::string& error, int* unknownNames = nullptr);
};

}  // namespace Stonemere
