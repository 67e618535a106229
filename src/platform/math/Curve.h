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
  const std::vector<Key>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }

 private:
  std::vector<Key> _keys;
  std::vector<float> _tangents;
};

}  // namespace Stonemere
