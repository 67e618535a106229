/*
 * Owns a scene's objects in one flat list, children included, while the hierarchy itself lives in
 * their transforms. Destruction goes through two queues of plain pointers that DestroyQueued
 * empties, components before objects. Take is the way an object leaves the list with its ownership
 * intact, and MoveRootTo uses it to hand a whole subtree to another scene.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

namespace Stonemere {

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *_objects.back();
  if (parent) object.GetTransform().SetParent(parent, false);
  return object;
}

// For "A/B/C" the head "A" is matched against every object at any depth, then "B/C" is looked up
// among its descendants. A head whose path leads nowhere does not end the search, since a later
// object may share the name.
GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
  const auto slash = nameOrPath.find('/');
  const std::string_view head = nameOrPath.substr(0, slash);
  for (const auto& o : _objects) {
    if (o->_destroyRequested || o->Name() != head) continue;
    if (!includeInactive && !o->ActiveInHierarchy()) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->GetTransform().Find(nameOrPath.substr(slash + 1)))
      if (includeInactive || t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& o : _objects)
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  return roots;
}

void Scene::Queue(GameObject& object) { _destroyQueue.push_back(&object); }
void Scene::Queue(Component& component) { _componentDestroyQueue.push_back(&component); }

std::unique_ptr<GameObject> Scene::Take(GameObject& object) {
  auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == _objects.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  _objects.erase(it);
  // The queue holds plain pointers, so an object that leaves the scene must leave it too.
  std::erase(_destroyQueue, &object);
  return owned;
}

void Scene::DestroyQueued() {
  // Destroying can queue more (OnDestroy destroying others); run until the queues are empty.
  while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
    std::vector<Component*> components;
    components.swap(_componentDestroyQueue);
    for (Component* c : components) {
      // A queued component may have gone with its object already. Its address is only compared
      // with the components still owned, and it is dereferenced after a match.
      bool alive = false;
      for (const auto& o : _objects)
        for (const auto& owned : o->_components) alive |= owned.get() == c;
      if (alive) c->GetGameObject().DestroyComponentNow(*c);
    }
    if (_destroyQueue.empty()) continue;
    // The front is not popped here: the loop moves on only if destroying the object takes it out
    // of the queue, as Take does.
    GameObject* object = _destroyQueue.front();
    // Only the topmost queued object needs destroying; it takes its children with it.
    object->DestroyNow();
  }
}

void Scene::DestroyAll() {
  for (const auto& o : _objects)
    if (!o->_destroyRequested) GameObject::Destroy(*o);
  _componentDestroyQueue.clear();
  while (!_objects.empty()) {
    GameObject* root = nullptr;
    for (const auto& o : _objects)
      if (!o->GetTransform().Parent()) {
        // The root is looked up afresh each round, because destroying one changes _objects.
        root = o.get();
        break;
      }
    // With no parentless object left, for instance when a parent lives in another scene, the first
    // one is taken so that the loop still advances.
    if (!root) root = _objects.front().get();
    root->DestroyNow();
  }
  _destroyQueue.clear();
}

void Scene::MoveRootTo(GameObject& root, Scene& target) {
  std::vector<GameObject*> all;
  auto collect = [&](auto&& self, GameObject& o) -> void {
    all.push_back(&o);
    for (Transform* c : o.GetTransform().Children()) self(self, c->GetGameObject());
  };
  // The subtree is listed before anything moves, parents ahead of children, and the objects arrive
  // in the target in that order.
  collect(collect, root);
  for (GameObject* o : all) {
    std::unique_ptr<GameObject> owned = Take(*o);
    o->_scene = &target;
    if (owned) target._objects.push_back(std::move(owned));
  }
}

}  // namespace Stonemere
