#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace Stonemere {

// Progress of a background scene load; IsDone turns true once the scene is active.
struct AsyncOperation {
  bool IsDone = false;
  float Progress = 0.0f;
};

// Scenes are made by code: a builder registered under the scene's name creates its objects.
// A load replaces the active scene at the end of the frame; objects moved to the persistent
// scene (DontDestroyOnLoad) stay.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const { return _builders.contains(name); }
  // The registered names, in alphabetical order.
  std::vector<std::string> Names() const;

  // Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  // Builds the scene over the next frames and switches to it; the operation reports when done.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  Scene& ActiveScene() { return *_active; }
  // How many scenes have been made active so far: a new value is a new active scene.
  std::uint64_t SwitchCount() const { return _switches; }
  Scene& PersistentScene() { return *_persistent; }
  // The engine calls this last in every frame.
  void ApplyPendingSwitch();
  // Unloads every scene, persistent objects included (engine shutdown).
  void UnloadAll();

 private:
  void SwitchTo(const std::string& name);

  Engine& _engine;
  std::uint64_t _switches = 0;
  std::map<std::string, Builder> _builders;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _active;
  std::string _pending;
  struct AsyncLoad {
    std::string Name;
    std::shared_ptr<AsyncOperation> Operation;
    int FramesWaited = 0;
  };
  std::unique_ptr<AsyncLoad> _async;
};

}  // namespace Stonemere
