#pragma once

namespace Stonemere {

class SceneManager;
class Scene;

// Each scene of the game is built by one function; they are registered here by name.
void RegisterScenes(SceneManager& scenes);
void BuildLoadingScene(Scene& scene);
void BuildWorldScene(Scene& scene);
void BuildUiDemoScene(Scene& scene);
// Fixed views for checking what the renderer draws.
void BuildRenderTestScene(Scene& scene);
void BuildRenderTestWaterScene(Scene& scene);
void BuildRenderTestGhostsScene(Scene& scene);

}  // namespace Stonemere
