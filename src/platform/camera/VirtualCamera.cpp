/*
 * Reparents the rendering camera and resets its local pose, so that it moves with this rig from
 * then on.
 */
#include "platform/camera/VirtualCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace Stonemere {

void VirtualCamera::TakeCamera(Camera& camera) {
  Transform& t = camera.GetTransform();
  t.SetParent(&GetTransform(), false);
  t.SetLocalPosition({});
  t.SetLocalRotation(Quaternion::Identity());
}

}  // namespace Stonemere
