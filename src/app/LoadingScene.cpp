/*
 * Makes a bare scene for loading: a camera with a dark sky gradient and an object carrying the
 * LoaderCallback component, with no interface of its own.
 */
#include "app/SceneBuilders.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "world/LoaderCallback.h"

namespace Stonemere {

void BuildLoadingScene(Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  auto& cam = camera.AddComponent<Camera>();
  cam.SkyTop = {0.10f, 0.12f, 0.20f, 1.0f};
  cam.SkyHorizon = {0.22f, 0.26f, 0.36f, 1.0f};
  scene.CreateObject("LoaderCallback").AddComponent<LoaderCallback>();
}

}  // namespace Stonemere
