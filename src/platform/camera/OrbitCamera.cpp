#include "platform/camera/OrbitCamera.h"

#include <cmath>

#include "platform/camera/AxisInputProvider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace Stonemere {

OrbitCamera::Orbit OrbitCamera::CurrentOrbit() const {
  const float y = Mathf::Clamp01(YAxisValue);
  const Orbit& from = y < 0.5f ? LowerOrbit : MiddleOrbit;
  const Orbit& to = y < 0.5f ? MiddleOrbit : UpperOrbit;
  const float f = y < 0.5f ? y * 2.0f : (y - 0.5f) * 2.0f;
  return {Mathf::LerpUnclamped(from.Height, to.Height, f), Mathf::LerpUnclamped(from.Radius, to.Radius, f)};
}

void OrbitCamera::LateUpdate() {
  if (Input) {
    const float dt = Time::DeltaTime();
    XAxisValue = Mathf::Repeat(XAxisValue + Input->GetAxisValue(0) * XAxisSpeed * dt, 360.0f);
    YAxisValue = Mathf::Clamp01(YAxisValue + Input->GetAxisValue(1) * YAxisSpeed * dt * (InvertY ? -1.0f : 1.0f));
  }
  Place();
}

void OrbitCamera::Place() {
  if (!Target) return;
  const Orbit orbit = CurrentOrbit();
  const Vector3 focus = Target->Position() + Vector3{0.0f, LookAtHeight, 0.0f};
  // Behind the target for yaw XAxisValue: the camera looks along that heading.
  const Vector3 back = Quaternion::Euler(0.0f, XAxisValue, 0.0f) * Vector3::Back();
  Vector3 position = Target->Position() + back * orbit.Radius + Vector3{0.0f, orbit.Height, 0.0f};
  const Vector3 away = position - focus;
  const float distance = away.Magnitude();
  RaycastHit hit;
  if (AvoidObstacles && distance > 1e-4f && Physics::Raycast(Ray(focus, away), hit, distance))
    position = focus + away / distance * std::fmax(hit.Distance - ObstacleMargin, 0.0f);
  GetTransform().SetPosition(position);
  const Vector3 look = focus - position;
  if (look.SqrMagnitude() > 1e-8f) GetTransform().SetRotation(Quaternion::LookRotation(look));
}

}  // namespace Stonemere
