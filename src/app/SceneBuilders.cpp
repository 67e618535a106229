#include "app/SceneBuilders.h"

#include "platform/engine/SceneManager.h"

namespace Stonemere {

void RegisterScenes(SceneManager& scenes, std::optional<Vector2Int> spawnColumn, AdManager* ads) {
  scenes.Register("Loading", BuildLoadingScene);
  scenes.Register("Menu", BuildMenuScene);
  const auto world = [spawnColumn, ads](Scene& scene) { BuildWorldScene(scene, spawnColumn, ads); };
  scenes.Register("World", world);
  // A new player is sent to the tutorial; until it is written, its scene is the world itself.
  scenes.Register("TutorialScene", world);
  scenes.Register("UiDemo", BuildUiDemoScene);
  scenes.Register("RenderTest", BuildRenderTestScene);
  scenes.Register("RenderTestWater", BuildRenderTestWaterScene);
  scenes.Register("RenderTestGhosts", BuildRenderTestGhostsScene);
}

}  // namespace Stonemere
