/*
 * Holds two scenes, the active one and a persistent one that switches leave alone, and builds new
 * scenes from registered functions. Load calls only record a request; ApplyPendingSwitch carries
 * it out later, so code running in the old scene is not destroyed in the middle of its own call.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Log.h"

namespace Stonemere {

SceneManager::SceneManager(Engine& engine)
    : _engine(engine),
      _persistent(std::make_unique<Scene>(engine, "DontDestroyOnLoad")),
      _active(std::make_unique<Scene>(engine, "Empty")) {}

SceneManager::~SceneManager() = default;

void SceneManager::UnloadAll() {
  _active->DestroyAll();
  _persistent->DestroyAll();
}

void SceneManager::Register(const std::string& name, Builder builder) { _builders[name] = std::move(builder); }

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : _builders) names.push_back(name);
  return names;
}

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // The last name asked for wins, and an async load still waiting is dropped.
  _pending = name;
  _async.reset();
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<AsyncOperation>();
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return operation;
  }
  _async = std::make_unique<AsyncLoad>(AsyncLoad{name, operation, 0});
  return operation;
}

void SceneManager::ApplyPendingSwitch() {
  if (!_pending.empty()) {
    // The request is cleared before the switch, so a LoadScene made by the builder is kept for the
    // next call.
    const std::string name = std::move(_pending);
    _pending.clear();
    SwitchTo(name);
    return;
  }
  if (_async) {
    // One frame reports progress, the next makes the switch: the load spans frames, as a
    // streamed load would, and the current scene keeps drawing meanwhile.
    if (++_async->FramesWaited < 2) {
      _async->Operation->Progress = 0.9f;
      return;
    }
    auto load = std::move(_async);
    SwitchTo(load->Name);
    load->Operation->Progress = 1.0f;
    load->Operation->IsDone = true;
  }
}

// The new scene is already the active one when its builder runs, so a builder that asks for
// ActiveScene gets the scene it is filling. Both load methods check the name first, which is why
// at() finds it.
void SceneManager::SwitchTo(const std::string& name) {
  _active->DestroyAll();
  _active = std::make_unique<Scene>(_engine, name);
  ++_switches;
  Log::Info("Scene loaded: " + name);
  _builders.at(name)(*_active);
}

}  // namespace Stonemere
