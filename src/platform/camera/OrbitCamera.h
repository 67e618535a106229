#pragma once
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class AxisInputProvider;
class Transform;

// Third-person camera orbiting a target. The horizontal axis is the yaw around the target in
// degrees; the vertical axis (0..1) runs from the lower orbit through the middle one to the
// upper one. Both follow the axis source each frame, after the other components' updates.
class OrbitCamera : public VirtualCamera {
 public:
  struct Orbit {
    float Height;
    float Radius;
  };
  Transform* Target = nullptr;
  const AxisInputProvider* Input = nullptr;
  Orbit LowerOrbit{0.4f, 2.5f}, MiddleOrbit{2.0f, 4.5f}, UpperOrbit{4.5f, 2.5f};
  float XAxisSpeed = 150.0f;  // degrees per unit of axis input per second
  float YAxisSpeed = 1.0f;    // orbit span per unit of axis input per second
  bool InvertY = true;        // pushing up lowers the camera, as a pointer drag does
  float XAxisValue = 0.0f;
  float YAxisValue = 0.5f;
  float LookAtHeight = 1.4f;  // the point of the target looked at, above its origin
  bool AvoidObstacles = true;  // move in front of terrain and colliders between it and the target
  float ObstacleMargin = 0.2f;  // the least room kept around the camera (the target's colliders aside)

  void LateUpdate() override;
  // Places the rig from the two axis values (no input).
  void Place();
  Orbit CurrentOrbit() const;

 private:
  bool IsClear(Vector3 point) const;
  // The farthest point on the line from `from` to `to` reached with room all the way.
  Vector3 ClearTowards(Vector3 from, Vector3 to) const;
};

}  // namespace Stonemere
