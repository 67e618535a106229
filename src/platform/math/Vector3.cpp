/*
 * Smooths x, y and z independently through the scalar Mathf::SmoothDamp, each axis handing over
 * its own component of the caller's velocity.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Mathf.h"

namespace Stonemere {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

}  // namespace Stonemere
