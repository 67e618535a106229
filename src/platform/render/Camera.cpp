/*
 * Picks the camera to draw with and converts between scene and screen points. Both conversions use
 * the same projection times view matrix, one of them inverted, so they must keep the same
 * conventions.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Stonemere {

Camera* Camera::Main(Engine& engine) {
  Camera* best = nullptr;
  auto consider = [&](Scene& scene) {
    // The comparison is strict, so at equal depth the camera found first stays, and the active
    // scene is searched first.
    for (Camera* c : scene.FindObjectsOfType<Camera>())
      if (c->IsMain && c->IsActiveAndEnabled() && (!best || c->Depth > best->Depth)) best = c;
  };
  consider(engine.Scenes().ActiveScene());
  consider(engine.Scenes().PersistentScene());
  return best;
}

Camera* Camera::Main(const Component& asker) {
  Engine* engine = asker.GetEngine();
  return engine ? Main(*engine) : nullptr;
}

void Camera::SetNearClipPlane(float distance) {
  // With the far plane at 1000 the result lies in 0.001 to 500. FarClipPlane must be at least
  // 0.002, or the bounds would cross.
  NearClipPlane = std::clamp(distance, 0.001f, FarClipPlane * 0.5f);
}

Matrix4x4 Camera::ViewMatrix() const {
  return Matrix4x4::View(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  return Matrix4x4::Perspective(FieldOfView, aspect, NearClipPlane, FarClipPlane);
}

Ray Camera::ScreenPointToRay(Vector2 p, Vector2 size) const {
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const Matrix4x4 inverse = (ProjectionMatrix(aspect) * ViewMatrix()).Inverse();
  const float ndcX = 2.0f * p.x / size.x - 1.0f;
  // Screen y grows downwards, NDC y upwards: y = 150 of 600 gives 0.5.
  const float ndcY = 1.0f - 2.0f * p.y / size.y;
  const Vector3 nearPoint = inverse.MultiplyPoint({ndcX, ndcY, -1.0f});
  const Vector3 farPoint = inverse.MultiplyPoint({ndcX, ndcY, 1.0f});
  // The ray starts on the near plane, not at the camera's position.
  return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint, Vector2 size) const {
  const float aspect = size.y > 0 ? size.x / size.y : 1.0f;
  const Vector3 eye = ViewMatrix().MultiplyPoint3x4(worldPoint);
  const Vector3 ndc = (ProjectionMatrix(aspect) * ViewMatrix()).MultiplyPoint(worldPoint);
  return {(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y, -eye.z};
}

}  // namespace Stonemere
