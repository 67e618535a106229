/*
 * Moves the scene's root objects and the pivot by one and the same shift, so world coordinates of
 * the moved objects stay as they were. Listeners may refuse before anything has moved.
 */
#include "platform/voxel/OriginShifter.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/voxel/FloatingOrigin.h"

namespace Stonemere {

void OriginShifter::Follow(Scene* scene, Vector3 characterPosition, double distance) {
  const Vector3d shift = FloatingOrigin::ShiftFor(characterPosition, distance);
  if (shift.x != 0.0 || shift.z != 0.0) Shift(scene, shift);
}

bool OriginShifter::Shift(Scene* scene, Vector3d shift) {
  bool allow = true;
  _preShift.Invoke(shift, allow);
  if (!allow) return false;
  const Vector3 delta{float(shift.x), 0.0f, float(shift.z)};
  if (scene)
    for (GameObject* root : scene->RootObjects()) root->GetTransform().SetPosition(root->GetTransform().Position() + delta);
  FloatingOrigin::SetPivot(FloatingOrigin::Pivot() + Vector3d{shift.x, 0.0, shift.z});
  // Comes last, so listeners already see the new pivot and positions. A null scene still moves the
  // pivot.
  _postShift.Invoke(shift);
  return true;
}

}  // namespace Stonemere
