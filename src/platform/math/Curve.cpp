#include "platform/math/Curve.h"

#include <algorithm>

namespace Stonemere {

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
  std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.Time < b.Time; });
  const std::size_t n = _keys.size();
  _tangents.assign(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const Key& prev = _keys[i > 0 ? i - 1 : i];
    const Key& next = _keys[i + 1 < n ? i + 1 : i];
    const float dt = next.Time - prev.Time;
    _tangents[i] = dt > 0.0f ? (next.Value - prev.Value) / dt : 0.0f;
  }
}

float Curve::Evaluate(float t) const {
  if (_keys.empty()) return 0.0f;
  if (t <= _keys.front().Time) return _keys.front().Value;
  if (t >= _keys.back().Time) return _keys.back().Value;
  // Authored curves have a handful of keys: a straight scan beats a binary search.
  std::size_t i1 = 1;
  while (_keys[i1].Time <= t) ++i1;
  const std::size_t i0 = i1 - 1;
  const Key& a = _keys[i0];
  const Key& b = _keys[i1];
  const float dt = b.Time - a.Time;
  if (dt <= 0.0f) return b.Value;
  const float s = (t - a.Time) / dt, s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.Value + (s3 - 2 * s2 + s) * dt * _tangents[i0] + (-2 * s3 + 3 * s2) * b.Value +
         (s3 - s2) * dt * _tangents[i1];
}

}  // namespace Stonemere
