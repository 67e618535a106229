#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace Stonemere {

class GravitySource;

// The enabled gravity sources; their sum is the player's gravity and its opposite the up axis.
class CustomGravity {
 public:
  static void Register(GravitySource& source);
  static void Unregister(GravitySource& source);
  // Sum of every source's gravity at position; upAxis is its negated direction (zero when
  // there is no gravity).
  static Vector3 GetGravity(Vector3 position, Vector3& upAxis);
  static Vector3 GetGravity(Vector3 position);
  static std::size_t SourceCount() { return Sources().size(); }

 private:
  static std::vector<GravitySource*>& Sources();
};

}  // namespace Stonemere
