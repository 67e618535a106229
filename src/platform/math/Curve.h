#pragma once
#include <vector>

namespace Stonemere {

// A float-to-float curve through authored keys, smooth between them (cubic Hermite with
// tangents from the neighbouring keys), flat before the first key and after the last.
class Curve {
 public:
  struct Key {
    float Time, Value;
  };
  Curve() = default;
  explicit Curve(std::vector<Key> keys);

  float Evaluate(float t) const;
  // Evaluate(t[i]) into out[i] for count values, bit for bit the same; the segment search is a
  // count of keys and the cubic runs in fixed-length loops the compiler turns into vector code.
  void EvaluateBatch(const float* t, float* out, int count) const;
  const std::vector<Key>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }

 private:
  // What the cubic needs on each piece of the curve: piece 0 lies at or before the first key,
  // piece i (1 .. n - 1) between keys i - 1 and i, piece n at or after the last key. Pieces 0
  // and n, and those of zero length, have a fixed value.
  struct Piece {
    float Time = 0.0f, Span = 1.0f, From = 0.0f, To = 0.0f, TangentFrom = 0.0f, TangentTo = 0.0f, Fixed = 0.0f;
    int IsFixed = 1;
  };
  static float Cubic(float t, float time, float span, float from, float to, float tangentFrom, float tangentTo) {
    const float s = (t - time) / span, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * from + (s3 - 2 * s2 + s) * span * tangentFrom + (-2 * s3 + 3 * s2) * to +
           (s3 - s2) * span * tangentTo;
  }
  std::vector<Key> _keys;
  std::vector<Piece> _pieces;
};

}  // namespace Stonemere
