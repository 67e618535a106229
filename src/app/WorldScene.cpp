#include "app/FrameRateReadout.h"
#include "app/SceneBuilders.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace Stonemere {

void BuildWorldScene(Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  camera.GetTransform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
  camera.AddComponent<Camera>();
  scene.CreateObject("FrameRate").AddComponent<FrameRateReadout>();
}

}  // namespace Stonemere
