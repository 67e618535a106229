#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Stonemere {

// A mapping between a ghost block and its real block; kept for the tools' file formats.
struct BlockReflect {
  std::uint8_t current = 0;
  std::uint8_t real = 0;
};

// A 3-dimensional byte array, element [a][b][c] with a < SizeX, b < SizeY, c < SizeZ.
struct FastVolume {
  int SizeX = 0, SizeY = 0, SizeZ = 0;
  std::vector<std::uint8_t> Values;
  std::uint8_t At(int a, int b, int c) const { return Values[std::size_t((a * SizeY + b) * SizeZ + c)]; }
  std::uint8_t& At(int a, int b, int c) { return Values[std::size_t((a * SizeY + b) * SizeZ + c)]; }
};

class VoxUtils {
 public:
  // The capture tool's compact volume: 3 size bytes, a group count, then groups of
  // (value, int32 little-endian count, count triples a, b, c). Every triple and every length
  // is checked: a triple outside the sizes or a file shorter than its counts is malformed.
  static bool LoadFastVolume(std::span<const std::uint8_t> bytes, FastVolume& out, std::string& error);
  // The same volume written back in that format, one group per non-zero value.
  static std::vector<std::uint8_t> SaveFastVolume(const FastVolume& volume);
};

}  // namespace Stonemere
