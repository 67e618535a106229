/*
 * Evaluates a keyed cubic curve at one time or over an array of times. The constructor sorts the
 * keys and works out one slope per key and one piece record per gap, plus a flat piece at each
 * end; both evaluators only read these. Evaluate and EvaluateBatch have to pick the same piece for
 * the same time and share Cubic, so a change to the selection in one belongs in the other too.
 */
#include "platform/math/Curve.h"

#include <algorithm>

namespace Stonemere {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
  std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
  const std::size_t n = _keys.size();
  std::vector<float> tangents(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    // At either end the missing neighbour is replaced by the key itself, which makes the slope
    // there one-sided. Keys (0, 0), (1, 2), (2, 2) get slopes 2, 1 and 0.
    const Key& prev = _keys[i > 0 ? i - 1 : i];
    const Key& next = _keys[i + 1 < n ? i + 1 : i];
    const float dt = next.Time - prev.Time;
    tangents[i] = dt > 0.0f ? (next.Value - prev.Value) / dt : 0.0f;
  }
  _pieces.assign(n + 1, Piece{});
  if (n == 0) return;
  _pieces[0].Fixed = _keys.front().Value;
  _pieces[n].Fixed = _keys.back().Value;
  for (std::size_t i = 1; i < n; ++i) {
    const Key& a = _keys[i - 1];
    const Key& b = _keys[i];
    const float dt = b.Time - a.Time;
    // Two keys at one Time form a step. The piece is fixed, and its Span of 1 keeps the division
    // finite in EvaluateBatch, which runs the cubic on fixed pieces as well.
    const bool empty = dt <= 0.0f;
    _pieces[i] = {a.Time, empty ? 1.0f : dt, a.Value, b.Value, tangents[i - 1], tangents[i], b.Value, int(empty)};
  }
}

float Curve::Evaluate(float t) const {
  if (_keys.empty()) return 0.0f;
  if (t <= _keys.front().Time) return _keys.front().Value;
  // A numeric t that gets past here lies strictly between the first and last key, so the scan
  // below stops at the last key at the latest.
  if (t >= _keys.back().Time) return _keys.back().Value;
  // Authored curves have a handful of keys: a straight scan beats a binary search.
  std::size_t i1 = 1;
  while (_keys[i1].Time <= t) ++i1;
  const Piece& g = _pieces[i1];
  if (g.IsFixed) return g.Fixed;
  return Cubic(t, g.Time, g.Span, g.From, g.To, g.TangentFrom, g.TangentTo);
}

void Curve::EvaluateBatch(const float* t, float* out, int count) const {
  const int n = int(_keys.size());
  if (n < 2) {
    for (int i = 0; i < count; ++i) out[i] = n == 0 ? 0.0f : _keys.front().Value;
    return;
  }
  constexpr int Block = 64;
  for (int start = 0; start < count; start += Block) {
    const int m = std::min(Block, count - start);
    alignas(16) float ts[Block];
    std::copy(t + start, t + start + m, ts);
    // The unused tail of a short block gets a valid time, so the loops can keep their fixed
    // length; only the first m results are copied out.
    std::fill(ts + m, ts + Block, _keys.front().Time);
    // Per value: the keys at or before it, which give its segment as in Evaluate.
    alignas(16) int reached[Block] = {};
    for (const Key& key : _keys)
      for (int i = 0; i < Block; ++i) reached[i] += int(key.Time <= ts[i]);
    const float firstTime = _keys.front().Time, lastTime = _keys.back().Time;
    alignas(16) int piece[Block];
    for (int i = 0; i < Block; ++i) {
      // The count of keys reached is also the index of the first key after t: with keys at 0, 1
      // and 3, t = 2 reaches two keys and selects piece 2.
      const int inside = std::max(reached[i], 1);
      piece[i] = ts[i] <= firstTime ? 0 : (ts[i] >= lastTime ? n : inside);
    }
    alignas(16) float value[Block], fixed[Block];
    alignas(16) int isFixed[Block];
    for (int i = 0; i < Block; ++i) {
      const Piece& g = _pieces[std::size_t(piece[i])];
      value[i] = Cubic(ts[i], g.Time, g.Span, g.From, g.To, g.TangentFrom, g.TangentTo);
      fixed[i] = g.Fixed;
      isFixed[i] = g.IsFixed;
    }
    float* os = out + start;
    for (int i = 0; i < m; ++i) os[i] = isFixed[i] ? fixed[i] : value[i];
  }
}

}  // namespace Stonemere
