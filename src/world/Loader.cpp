/*
 * Changes scenes in two steps joined by static state. Load stores a closure holding the target and
 * switches to the loading scene; LoaderCallback later runs that closure, which starts a sequence
 * that polls the background load once per frame. Only one action can be pending, so a second Load
 * before it runs replaces the first.
 */
#include "world/Loader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

// Exists only to run the background load on a fresh object of the loading scene.
class Loader::LoadingRunner : public Component {
 public:
  Sequence LoadSceneInBackground(Loader::Scene scene) {
    co_await NextFrame{};
    _loadingAsyncOperation = GetScene().GetEngine().Scenes().LoadSceneAsync(SceneName(scene));
    while (!_loadingAsyncOperation->IsDone) co_await NextFrame{};
  }
};

const char* Loader::SceneName(Scene scene) {
  switch (scene) {
    case Scene::GameScene: return "GameScene";
    case Scene::Loading: return "Loading";
    case Scene::World: return "World";
    case Scene::TutorialScene: return "TutorialScene";
    case Scene::Menu: return "Menu";
    case Scene::WorldPc: return "WorldPc";
    case Scene::WorldPcTest: return "WorldPcTest";
  }
  return "";
}

std::optional<Loader::Scene> Loader::GameSceneNamed(std::string_view name) {
  for (Scene scene : {Scene::World, Scene::TutorialScene, Scene::Menu})
    if (name == SceneName(scene)) return scene;
  // Names that SceneName knows but the list above omits, such as "Loading", also end here.
  return std::nullopt;
}

void Loader::Load(SceneManager& scenes, Scene scene) {
  _onLoaderCallback = [scene](SceneManager& loading) {
    GameObject& loadingObject = loading.ActiveScene().CreateObject("Loading Game Object");
    auto& runner = loadingObject.AddComponent<LoadingRunner>();
    runner.StartSequence(runner.LoadSceneInBackground(scene));
  };
  scenes.LoadScene(SceneName(Scene::Loading));
}

void Loader::LoaderCallback(SceneManager& scenes) {
  if (_onLoaderCallback) {
    // Moved out and cleared before the call, so a Load made from inside the callback keeps its new
    // action.
    auto callback = std::move(_onLoaderCallback);
    _onLoaderCallback = nullptr;
    callback(scenes);
  }
}

}  // namespace Stonemere
