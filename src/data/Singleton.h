#pragma once
#include "platform/engine/GameObject.h"

namespace Stonemere {

// Base of the scene components that exist once per scene (DataManager, SoundManager, ...).
// The scene builder creates the one; Instance only finds it (null before it woke or after it
// went), so a lookup never makes or loads anything. A later duplicate destroys its own object.
template <class T>
class Singleton : public Component {
 public:
  static T* Instance() { return _instance; }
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
  static inline T* _instance = nullptr;
};

}  // namespace Stonemere
