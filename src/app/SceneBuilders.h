#pragma once
#include <optional>

#include "platform/math/Vector2.h"

namespace Stonemere {

class AdManager;
class SceneManager;
class Scene;

// Each scene of the game is built by one function; they are registered here by name.
// `spawnColumn` (world x, z), when given, is where the world's player starts; `ads`, the adverts
// the application keeps for the whole run (none: the screens open without adverts).
void RegisterScenes(SceneManager& scenes, std::optional<Vector2Int> spawnColumn = {}, AdManager* ads = nullptr);
void BuildLoadingScene(Scene& scene);
// The first scene: the game's name and the play button.
void BuildMenuScene(Scene& scene);
void BuildWorldScene(Scene& scene, std::optional<Vector2Int> spawnColumn = {}, AdManager* ads = nullptr);
// A new player's first steps, ending in the world scene.
void BuildTutorialScene(Scene& scene, AdManager* ads = nullptr);
void BuildUiDemoScene(Scene& scene);
// Fixed views for checking what the renderer draws.
void BuildRenderTestScene(Scene& scene);
void BuildRenderTestWaterScene(Scene& scene);
void BuildRenderTestGhostsScene(Scene& scene);

}  // namespace Stonemere
