#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace Stonemere {

class Scene;

// A scene object: a name, an active flag, a Transform and components. Scenes own them;
// create them through Scene::CreateObject (or GameObject::Create for the active scene).
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  // A new object under a parent, in the parent's scene (Scene::CreateObject makes root objects).
  static GameObject& Create(std::string name, Transform& parent);
  // A copy of `original` and its children, with copies of every copyable component.
  static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                 Transform* parent = nullptr);
  // Destruction happens at the end of the frame; the object stops updating at once.
  static void Destroy(GameObject& object);
  static void Destroy(Component& component);
  // Destroys every child of `parent`, last first, and detaches them at once: the parent counts
  // none from now on, though they are destroyed at the end of the frame.
  static void DestroyChildren(Transform& parent);
  // Moves a root object out of its scene so that it survives scene loads.
  static void DontDestroyOnLoad(GameObject& object);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::string Tag;
  int Layer = 0;

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  Scene& GetScene() const { return *_scene; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return _destroyRequested; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_copy_constructible_v<T>) {
      component->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(c));
      };
    }
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) found.push_back(t);
    return found;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.Children())
      if (T* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (T* c = t->GetGameObject().template GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (Transform* child : _transform.Children())
      child->GetGameObject().template CollectInChildren<T>(found, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyActivationMaybeChanged(bool wasActiveInHierarchy);
  void PropagateActivation(bool nowActive);
  void RunEnableIfNeeded(Component& c);
  void RunDisableIfNeeded(Component& c);
  void DestroyNow();
  void DestroyComponentNow(Component& c);

  Scene* _scene;
  std::string _name;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  bool _activeSelf = true;
  bool _destroyRequested = false;
};

}  // namespace Stonemere
