#pragma once

namespace Stonemere {

class SceneManager;
class Scene;

// Each scene of the game is built by one function; they are registered here by name.
void RegisterScenes(SceneManager& scenes);
void BuildLoadingScene(Scene& scene);
void BuildWorldScene(Scene& scene);
void BuildUiDemoScene(Scene& scene);

}  // namespace Stonemere
