#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace Stonemere {

// A MagicaVoxel model as stored in a .vox file: Z up, palette indices 1..255 (0 is empty).
struct VoxModel {
  struct Voxel {
    std::uint8_t X, Y, Z, ColorIndex;
  };
  int SizeX = 0, SizeY = 0, SizeZ = 0;
  std::vector<Voxel> Voxels;
  std::array<Color32, 256> Palette{};        // Palette[i] is the colour of index i
  std::array<std::string, 256> BlockNames;   // from the "_block" key of material i, when present
};

// Reads and writes MagicaVoxel files. The reader checks every size and offset against the
// data, so a truncated or corrupt file is reported, never read past.
class VoxFile {
 public:
  // Parses a whole file's bytes (the first model of a scene). Never throws.
  static bool Parse(std::span<const std::uint8_t> bytes, VoxModel& out, std::string& error);
  static bool Load(const std::filesystem::path& file, VoxModel& out, std::string& error);
  // The bytes of a .vox file (version 150): SIZE, XYZI, RGBA and one MATL per named block.
  static std::vector<std::uint8_t> Serialize(const VoxModel& model);
  static bool Save(const std::filesystem::path& file, const VoxModel& model, std::string& error);
};

}  // namespace Stonemere
