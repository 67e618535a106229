/*
 * Converts a FastVolume to and from a compact form that lists its non-zero cells grouped by value.
 * Loading fills a local volume and hands it over only after every group has passed its checks.
 * Saving sorts the cells by value first, because the group count stands ahead of the groups.
 */
#include "platform/voxel/VoxUtils.h"

#include <cstring>

namespace Stonemere {

bool VoxUtils::LoadFastVolume(std::span<const std::uint8_t> bytes, FastVolume& out, std::string& error) {
  // A failed load therefore leaves out empty, never half filled.
  out = FastVolume{};
  if (bytes.size() < 4) {
    error = "volume is shorter than its 4-byte header";
    return false;
  }
  FastVolume v;
  v.SizeX = bytes[0];
  v.SizeY = bytes[1];
  v.SizeZ = bytes[2];
  const int groups = bytes[3];
  // Cells that no triple names stay 0, which is why SaveFastVolume can leave zeros out.
  v.Values.assign(std::size_t(v.SizeX) * std::size_t(v.SizeY) * std::size_t(v.SizeZ), 0);
  std::size_t pos = 4;
  for (int g = 0; g < groups; ++g) {
    if (bytes.size() - pos < 5) {
      error = "volume ends inside the header of value group " + std::to_string(g);
      return false;
    }
    const std::uint8_t value = bytes[pos];
    const std::uint32_t u = std::uint32_t(bytes[pos + 1]) | std::uint32_t(bytes[pos + 2]) << 8 |
                            std::uint32_t(bytes[pos + 3]) << 16 | std::uint32_t(bytes[pos + 4]) << 24;
    std::int32_t count;
    std::memcpy(&count, &u, 4);
    pos += 5;
    // Dividing the bytes left avoids a product count * 3 that could overflow a 32-bit size_t. With
    // 7 bytes left, 7 / 3 is 2, so a count of 3 is refused.
    if (count < 0 || (bytes.size() - pos) / 3 < std::size_t(count)) {
      error = "value group " + std::to_string(g) + " declares " + std::to_string(count) +
              " cells but the volume is shorter";
      return false;
    }
    for (std::int32_t i = 0; i < count; ++i, pos += 3) {
      const int a = bytes[pos], b = bytes[pos + 1], c = bytes[pos + 2];
      if (a >= v.SizeX || b >= v.SizeY || c >= v.SizeZ) {
        error = "value group " + std::to_string(g) + " sets cell (" + std::to_string(a) + ", " + std::to_string(b) +
                ", " + std::to_string(c) + ") outside the volume size";
        return false;
      }
      // A cell named more than once keeps the value from its last triple.
      v.At(a, b, c) = value;
    }
  }
  out = std::move(v);
  return true;
}

std::vector<std::uint8_t> VoxUtils::SaveFastVolume(const FastVolume& volume) {
  std::vector<std::vector<std::uint8_t>> cellsByValue(256);
  int groups = 0;
  for (int a = 0; a < volume.SizeX; ++a)
    for (int b = 0; b < volume.SizeY; ++b)
      for (int c = 0; c < volume.SizeZ; ++c) {
        const std::uint8_t value = volume.At(a, b, c);
        if (value == 0) continue;
        auto& list = cellsByValue[value];
        // Counts a value when its first cell turns up. Zero is skipped, so there are at most 255
        // groups and the count fits its byte.
        if (list.empty()) ++groups;
        list.insert(list.end(), {std::uint8_t(a), std::uint8_t(b), std::uint8_t(c)});
      }
  std::vector<std::uint8_t> out = {std::uint8_t(volume.SizeX), std::uint8_t(volume.SizeY),
                                   std::uint8_t(volume.SizeZ), std::uint8_t(groups)};
  for (int value = 1; value < 256; ++value) {
    const auto& list = cellsByValue[std::size_t(value)];
    if (list.empty()) continue;
    const std::uint32_t count = std::uint32_t(list.size() / 3);
    out.push_back(std::uint8_t(value));
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(count >> (8 * i)));
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

}  // namespace Stonemere
