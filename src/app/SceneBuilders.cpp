#include "app/SceneBuilders.h"

#include "platform/engine/SceneManager.h"

namespace Stonemere {

void RegisterScenes(SceneManager& scenes) {
  scenes.Register("Loading", BuildLoadingScene);
  scenes.Register("World", BuildWorldScene);
  // A new player is sent to the tutorial; until it is written, its scene is the world itself.
  scenes.Register("TutorialScene", BuildWorldScene);
  scenes.Register("UiDemo", BuildUiDemoScene);
  scenes.Register("RenderTest", BuildRenderTestScene);
  scenes.Register("RenderTestWater", BuildRenderTestWaterScene);
  scenes.Register("RenderTestGhosts", BuildRenderTestGhostsScene);
}

}  // namespace Stonemere
