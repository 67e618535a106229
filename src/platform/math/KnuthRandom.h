#pragma once
#include <array>
#include <cstdint>

namespace Stonemere {

// Knuth's subtractive generator in the form common runtime libraries ship: a 56-entry state
// seeded through the constant 161803398, samples in [0, 1) and integer draws
// min + floor(sample * (max - min)). The same seed gives the same draws, value for value.
class KnuthRandom {
 public:
  explicit KnuthRandom(std::int32_t seed);

  // Next raw value in [0, 2147483647).
  std::int32_t NextRaw();
  // Next value in [0, 1).
  double NextDouble() { return NextRaw() * (1.0 / 2147483647.0); }
  // Next integer in [min, max); min when max <= min.
  std::int32_t Next(std::int32_t min, std::int32_t max);
  // Next integer in [0, 2147483647).
  std::int32_t Next() { return NextRaw(); }

 private:
  double SampleForLargeRange();
  std::array<std::int32_t, 56> _seedArray{};
  int _inext = 0;
  int _inextp = 21;
};

}  // namespace Stonemere
