#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Stonemere {

// Base of the scene components that exist once per scene (DataManager, SoundManager, ...).
// Instance finds or creates the one; a later duplicate destroys its own object at creation.
template <class T>
class Singleton : public Component {
 public:
  static T* Instance() {
    if (_instance) return _instance;
    Scene& scene = Engine::Current().Scenes().ActiveScene();
    T* found = scene.FindObjectOfType<T>();
    if (!found) found = &GameObject::Create(TypeName()).AddComponent<T>();
    _instance = found;
    return _instance;
  }
  static bool HasInstance() { return _instance != nullptr; }

  void Awake() override { RegisterSingleton(); }
  void OnDestroy() override {
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 protected:
  // Subclasses call this first in their Awake and carry on whatever it returns.
  bool RegisterSingleton() {
    if (_instance) {
      GameObject::Destroy(GetGameObject());
      return false;
    }
    _instance = static_cast<T*>(this);
    return true;
  }

 private:
  static std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }
  static inline T* _instance = nullptr;
};

}  // namespace Stonemere
