#include "app/FrameRateReadout.h"
#include "app/SceneBuilders.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"

namespace Stonemere {

void BuildWorldScene(Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition({0.0f, 40.0f, 0.0f});
  camera.GetTransform().SetEulerAngles({-10.0f, 0.0f, 0.0f});
  camera.AddComponent<Camera>();
  scene.CreateObject("FrameRate").AddComponent<FrameRateReadout>();
  // Until the voxel world activates its input controller itself, the scene starts it.
  scene.CreateObject("Input").AddComponent<KeyboardMouseController>().Init();
}

}  // namespace Stonemere
