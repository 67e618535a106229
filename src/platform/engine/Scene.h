#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Stonemere {

class Engine;

// A set of scene objects loaded together. Destroying a scene destroys its objects.
class Scene {
 public:
  Scene(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return _name; }
  // The engine the scene runs in: how its objects reach the subsystems.
  Engine& GetEngine() const { return *_engine; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // First object with this name (or path "Parent/Child"); inactive ones only when asked.
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
  std::vector<GameObject*> RootObjects() const;
  std::size_t ObjectCount() const { return _objects.size(); }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : _objects)
      if (!o->_destroyRequested && (includeInactive || o->ActiveInHierarchy()))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& o : _objects)
      if (!o->_destroyRequested && (includeInactive || o->ActiveInHierarchy()))
        for (T* t : o->GetComponents<T>()) found.push_back(t);
    return found;
  }

  // Engine side.
  void DestroyQueued();
  void DestroyAll();
  // Hands a root object and its children over to another scene.
  void MoveRootTo(GameObject& root, Scene& target);

 private:
  friend class GameObject;
  void Queue(GameObject& object);
  void Queue(Component& component);
  std::unique_ptr<GameObject> Take(GameObject& object);

  Engine* _engine;
  std::string _name;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
};

}  // namespace Stonemere
