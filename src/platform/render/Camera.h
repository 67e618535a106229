#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

// A perspective camera on a scene object; the one marked main is what the renderer draws.
class Camera : public Component {
 public:
  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;
  Color SkyTop{0.30f, 0.55f, 0.92f, 1.0f};
  Color SkyHorizon{0.72f, 0.85f, 0.97f, 1.0f};
  bool IsMain = true;
  int Depth = 0;  // higher draws later

  // The enabled main camera with the highest depth in the engine's active and persistent
  // scenes, or null. The component form asks the asker's engine (null for a component made on
  // its own).
  static Camera* Main(Engine& engine);
  static Camera* Main(const Component& asker);

  // Near clip distance, kept above zero and below the far plane (the player pulls it in
  // while underground).
  void SetNearClipPlane(float distance);

  Matrix4x4 ViewMatrix() const;
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // Ray from the camera through a screen point (pixels, origin top left).
  Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
  // Screen point (pixels, origin top left) and depth of a scene point; z < 0 means behind.
  Vector3 WorldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const;
};

}  // namespace Stonemere
