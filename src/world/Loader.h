#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Stonemere {

class SceneManager;
struct AsyncOperation;

// Every scene change goes through the small loading scene, which is drawn while the target
// scene loads in the background.
class Loader {
 public:
  enum class Scene { GameScene = 0, Loading = 1, World = 2, TutorialScene = 3, Menu = 4, WorldPc = 5, WorldPcTest = 6 };

  // Goes to `scene` of `scenes` through the loading scene.
  static void Load(SceneManager& scenes, Scene scene);
  // Runs and clears the pending action in the scenes of the loading scene's engine; called by
  // the loading scene's LoaderCallback.
  static void LoaderCallback(SceneManager& scenes);
  static const char* SceneName(Scene scene);
  // The scene of that name, if the game loads it (World, TutorialScene, Menu).
  static std::optional<Scene> GameSceneNamed(std::string_view name);
  // The running background load, if any (for progress displays).
  static std::shared_ptr<AsyncOperation> LoadingOperation() { return _loadingAsyncOperation; }

 private:
  class LoadingRunner;
  static inline std::function<void(SceneManager&)> _onLoaderCallback;
  static inline std::shared_ptr<AsyncOperation> _loadingAsyncOperation;
};

}  // namespace Stonemere
