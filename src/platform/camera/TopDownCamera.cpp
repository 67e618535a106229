/*
 * Places the camera straight above its target after the updates; the fixed rotation ignores the
 * target's heading.
 */
#include "platform/camera/TopDownCamera.h"

#include "platform/engine/GameObject.h"

namespace Stonemere {

void TopDownCamera::LateUpdate() {
  if (!Target) return;
  GetTransform().SetPosition(Target->Position() + Vector3{0.0f, Height, 0.0f});
  GetTransform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

}  // namespace Stonemere
