#pragma once
#include "platform/engine/Event.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

class Scene;

// Moves the floating origin's pivot when the character wanders far, and the scene's objects
// with it, asking the world's listeners first. The events are the world's own; the pivot
// itself is FloatingOrigin's.
class OriginShifter {
 public:
  OriginShifter(Event<Vector3d, bool&>& preShift, Event<Vector3d>& postShift)
      : _preShift(preShift), _postShift(postShift) {}

  // Shifts once the character's scene position lies farther than distance from the origin.
  void Follow(Scene* scene, Vector3 characterPosition, double distance);
  // Moves the scene's objects by shift and the pivot with them; false when a listener refused.
  bool Shift(Scene* scene, Vector3d shift);

 private:
  Event<Vector3d, bool&>& _preShift;
  Event<Vector3d>& _postShift;
};

}  // namespace Stonemere
