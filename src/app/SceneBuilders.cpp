/*
 * Maps scene names to their builder functions, wrapping those that need the start column or the
 * adverts.
 */
#include "app/SceneBuilders.h"

#include "platform/engine/SceneManager.h"

namespace Stonemere {

void RegisterScenes(SceneManager& scenes, std::optional<Vector2Int> spawnColumn, AdManager* ads) {
  scenes.Register("Loading", BuildLoadingScene);
  scenes.Register("Menu", BuildMenuScene);
  // Captured by value because builders run after this function returns; the AdManager itself must
  // live as long as the registrations.
  const auto world = [spawnColumn, ads](Scene& scene) { BuildWorldScene(scene, spawnColumn, ads); };
  scenes.Register("World", world);
  scenes.Register("TutorialScene", [ads](Scene& scene) { BuildTutorialScene(scene, ads); });
  scenes.Register("UiDemo", BuildUiDemoScene);
  scenes.Register("RenderTest", BuildRenderTestScene);
  scenes.Register("RenderTestWater", BuildRenderTestWaterScene);
  scenes.Register("RenderTestGhosts", BuildRenderTestGhostsScene);
}

}  // namespace Stonemere
