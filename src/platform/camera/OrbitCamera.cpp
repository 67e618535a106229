#include "platform/camera/OrbitCamera.h"

#include <cmath>

#include "platform/camera/AxisInputProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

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

bool OrbitCamera::IsClear(Vector3 point) const {
  for (Collider* c : GetScene().GetEngine().Physics().OverlapSphere(point, ObstacleMargin))
    if (!c->IsTrigger && !c->GetTransform().IsChildOf(*Target) && &c->GetTransform() != Target) return false;
  return true;
}

Vector3 OrbitCamera::ClearTowards(Vector3 from, Vector3 to) const {
  // Marching in steps much shorter than the margin finds the first wall however slanted the
  // line meets it, and a start inside a block (a roof over the target) is caught at once;
  // a single ray does neither, since it only sees faces it enters from outside.
  const Vector3 line = to - from;
  const float length = line.Magnitude();
  if (length < 1e-4f) return from;
  constexpr float Step = 0.05f;
  const int steps = int(std::ceil(length / Step));
  Vector3 last = from;
  for (int i = 1; i <= steps; ++i) {
    const Vector3 point = from + line * (std::fmin(float(i) * Step, length) / length);
    if (!IsClear(point)) return last;
    last = point;
  }
  return last;
}

void OrbitCamera::Place() {
  if (!Target) return;
  const Orbit orbit = CurrentOrbit();
  Vector3 focus = Target->Position() + Vector3{0.0f, LookAtHeight, 0.0f};
  // Behind the target for yaw XAxisValue: the camera looks along that heading.
  const Vector3 back = Quaternion::Euler(0.0f, XAxisValue, 0.0f) * Vector3::Back();
  Vector3 position = Target->Position() + back * orbit.Radius + Vector3{0.0f, orbit.Height, 0.0f};
  if (AvoidObstacles) {
    // Under a low roof the point looked at comes down to where there is room, so the
    // camera is never placed from inside a block.
    focus = ClearTowards(Target->Position(), focus);
    position = ClearTowards(focus, position);
  }
  GetTransform().SetPosition(position);
  const Vector3 look = focus - position;
  if (look.SqrMagnitude() > 1e-8f) GetTransform().SetRotation(Quaternion::LookRotation(look));
}

}  // namespace Stonemere
