/*
 * Seeds and steps a subtractive random generator whose state is a ring in slots 1 to 55 of the
 * array. The constructor fills and mixes the ring; NextRaw then moves two indices round it and
 * writes each difference back. The other draws go through NextRaw, so they share one sequence and
 * the order of calls decides the values.
 */
#include "platform/math/KnuthRandom.h"

#include <cstdlib>

namespace Stonemere {

namespace {

constexpr std::int32_t MBig = 2147483647;
constexpr std::int32_t MSeed = 161803398;

// The generator's arithmetic wraps around in 32 bits; doing it unsigned keeps that defined.
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::uint32_t(a) - std::uint32_t(b));
}
constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::uint32_t(a) + std::uint32_t(b));
}

}  // namespace

KnuthRandom::KnuthRandom(std::int32_t seed) {
  // INT32_MIN has no positive counterpart in 32 bits. A seed and its negative give the same
  // sequence.
  const std::int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
  std::int32_t mj = Sub(MSeed, subtraction);
  _seedArray[55] = mj;
  std::int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the steps 21, 42, 8 and so on visit each of the slots 1 to 54
    // once.
    const int ii = (21 * i) % 55;
    _seedArray[std::size_t(ii)] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, MBig);
    mj = _seedArray[std::size_t(ii)];
  }
  for (int k = 1; k < 5; ++k)
    for (int i = 1; i < 56; ++i) {
      std::int32_t& v = _seedArray[std::size_t(i)];
      v = Sub(v, _seedArray[std::size_t(1 + (i + 30) % 55)]);
      if (v < 0) v = Add(v, MBig);
    }
}

std::int32_t KnuthRandom::NextRaw() {
  if (++_inext >= 56) _inext = 1;
  if (++_inextp >= 56) _inextp = 1;
  std::int32_t ret = Sub(_seedArray[std::size_t(_inext)], _seedArray[std::size_t(_inextp)]);
  // Keeps the result below MBig, which NextDouble needs to stay under 1.
  if (ret == MBig) --ret;
  if (ret < 0) ret = Add(ret, MBig);
  _seedArray[std::size_t(_inext)] = ret;
  return ret;
}

double KnuthRandom::SampleForLargeRange() {
  std::int32_t result = NextRaw();
  // The sign takes a second draw, so this path advances the state twice per call. The sum below
  // runs from 0 to 2 * MBig - 2, which keeps the quotient under 1.
  if (NextRaw() % 2 == 0) result = -result;
  double d = result;
  d += MBig - 1;
  d /= 2.0 * MBig - 1;
  return d;
}

std::int32_t KnuthRandom::Next(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // The difference can exceed 32 bits: the full range from INT32_MIN to INT32_MAX is 4294967295.
  const std::int64_t range = std::int64_t(max) - min;
  if (range <= MBig) return std::int32_t(NextDouble() * double(range)) + min;
  return std::int32_t(std::int64_t(SampleForLargeRange() * double(range)) + min);
}

}  // namespace Stonemere
