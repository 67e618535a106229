#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/math/Vector3.h"

namespace Stonemere {

// A cell or chunk coordinate packed into one integer map key, 21 bits per axis.
inline std::uint64_t PackCell(Vector3Int c) {
  constexpr std::uint64_t mask = (1ull << 21) - 1;
  return (std::uint64_t(std::uint32_t(c.x)) & mask) | ((std::uint64_t(std::uint32_t(c.y)) & mask) << 21) |
         ((std::uint64_t(std::uint32_t(c.z)) & mask) << 42);
}

// Spreads packed keys over a hash map's buckets (neighbouring cells differ in few bits).
struct PackedCellHash {
  std::size_t operator()(std::uint64_t k) const { return std::size_t(k * 0x9E3779B97F4A7C15ull >> 16); }
};

}  // namespace Stonemere
