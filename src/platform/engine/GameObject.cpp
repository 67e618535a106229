/*
 * Builds, copies, activates and destroys scene objects, and decides when their components get
 * Awake, OnEnable, OnDisable and OnDestroy. Attach and PropagateActivation both wake components,
 * and the flags on each component keep a callback from running twice. Destroy only marks things
 * and queues them with the scene; DestroyNow and DestroyComponentNow do the teardown. The
 * component's _destroyed flag bridges the gap, keeping a marked component out of further passes
 * while its memory is still valid.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform& parent) {
  return parent.GetGameObject().GetScene().CreateObject(std::move(name), &parent);
}

namespace {
GameObject& CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent, bool keepActive) {
  GameObject& copy = scene.CreateObject(original.Name(), parent);
  copy.Tag = original.Tag;
  copy.Layer = original.Layer;
  // Only the top of the copy is forced inactive. Children keep their own flag, since an inactive
  // ancestor already holds back their Awake.
  if (!keepActive || !original.ActiveSelf()) copy.SetActive(false);
  const Transform& from = original.GetTransform();
  Transform& to = copy.GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  for (Transform* child : from.Children()) CloneHierarchy(child->GetGameObject(), scene, &to, true);
  return copy;
}
}  // namespace

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  // Without a parent the copy joins the scene being played, as a new object would.
  Scene& scene = parent ? parent->GetGameObject().GetScene() : original.GetScene().GetEngine().Scenes().ActiveScene();
  // The copy is built inactive, so that every component of the whole copy exists before any Awake runs.
  GameObject& copy = CloneHierarchy(original, scene, parent, false);
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  // Walks both trees in step and pairs objects by child index, which relies on CloneHierarchy
  // adding children in the original's order.
  auto pair = [&](auto&& self, const GameObject& a, GameObject& b) -> void {
    pairs.emplace_back(&a, &b);
    for (int i = 0; i < a.GetTransform().ChildCount(); ++i)
      self(self, a.GetTransform().GetChild(i)->GetGameObject(), b.GetTransform().GetChild(i)->GetGameObject());
  };
  pair(pair, original, copy);
  for (auto [a, b] : pairs)
    for (const auto& c : a->_components) {
      if (c->_destroyed) continue;
      if (!c->_cloner) {
        Log::Warning("Instantiate: a component of '" + a->Name() + "' cannot be copied and was left out");
        continue;
      }
      std::unique_ptr<Component> clone = c->_cloner(*c);
      // Component's copy constructor leaves this null; without it the copy could not itself be
      // instantiated.
      clone->_cloner = c->_cloner;
      b->Attach(std::move(clone));
    }
  if (original.ActiveSelf()) copy.SetActive(true);
  return copy;
}

GameObject& GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
  // If the copy is active in its hierarchy, Awake and OnEnable have already run here and saw the
  // original's local pose, not the position set below.
  GameObject& copy = Instantiate(original, parent);
  copy.GetTransform().SetPosition(position);
  copy.GetTransform().SetRotation(rotation);
  return copy;
}

void GameObject::DestroyChildren(Transform& parent) {
  // Goes backwards because detaching a child shortens the list; the indexes still to visit stay
  // valid.
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    Transform* child = parent.GetChild(i);
    Destroy(child->GetGameObject());
    child->SetParent(nullptr);
  }
}

void GameObject::Destroy(GameObject& object) {
  if (object._destroyRequested) return;
  // Marks the whole subtree but queues only its top, because DestroyNow takes the children along.
  auto mark = [](auto&& self, GameObject& o) -> void {
    o._destroyRequested = true;
    for (auto& c : o._components) c->_destroyed = true;
    for (Transform* child : o._transform.Children()) self(self, child->GetGameObject());
  };
  mark(mark, object);
  object._scene->Queue(object);
}

void GameObject::Destroy(Component& component) {
  if (component._destroyed) return;
  component._destroyed = true;
  component._gameObject->_scene->Queue(component);
}

void GameObject::DontDestroyOnLoad(GameObject& object) {
  // The whole tree moves, since a child cannot be in a different scene from its root.
  GameObject& root = object._transform.Root().GetGameObject();
  Scene& persistent = root._scene->GetEngine().Scenes().PersistentScene();
  if (root._scene != &persistent) root._scene->MoveRootTo(root, persistent);
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->GetGameObject()._activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Read before the flag changes, to tell whether the effective state changed: under an inactive
  // parent it is false before and after, so no callback runs.
  const bool was = ActiveInHierarchy();
  _activeSelf = active;
  OnHierarchyActivationMaybeChanged(was);
}

void GameObject::OnHierarchyActivationMaybeChanged(bool wasActiveInHierarchy) {
  const bool now = ActiveInHierarchy();
  if (now != wasActiveInHierarchy) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Copy the lists: handlers may add components or children.
  std::vector<Component*> components;
  for (auto& c : _components) components.push_back(c.get());
  for (Component* c : components) {
    // An earlier component's handler may have destroyed this one.
    if (c->_destroyed) continue;
    if (nowActive) {
      if (!c->_awoken) {
        // Set before the call and not reset here, so later activations skip Awake.
        c->_awoken = true;
        c->Awake();
      }
      // Checks the hierarchy again, as Awake may have deactivated the object.
      RunEnableIfNeeded(*c);
    } else {
      RunDisableIfNeeded(*c);
      // Deactivating the object ends its sequences; SetEnabled(false) makes no such call.
      _scene->GetEngine().Sequences().StopAll(*c);
    }
  }
  const std::vector<Transform*> children = _transform.Children();
  for (Transform* child : children)
    if (child->GetGameObject()._activeSelf) child->GetGameObject().PropagateActivation(nowActive);
}

void GameObject::RunEnableIfNeeded(Component& c) {
  if (!c._enabled || c._enabledCalled || c._destroyed || !ActiveInHierarchy()) return;
  c._enabledCalled = true;
  c.OnEnable();
}

void GameObject::RunDisableIfNeeded(Component& c) {
  // OnDisable runs only after an OnEnable. There is no _destroyed check, so a component being
  // destroyed still gets it.
  if (!c._enabledCalled) return;
  c._enabledCalled = false;
  c.OnDisable();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c._gameObject = this;
  _components.push_back(std::move(component));
  _scene->GetEngine().Registry().Register(c);
  // On an inactive object Awake waits for PropagateActivation.
  if (ActiveInHierarchy()) {
    c._awoken = true;
    c.Awake();
    RunEnableIfNeeded(c);
  }
}

void GameObject::DestroyComponentNow(Component& c) {
  RunDisableIfNeeded(c);
  // A component that never woke gets no OnDestroy.
  if (c._awoken) c.OnDestroy();
  _scene->GetEngine().Sequences().StopAll(c);
  _scene->GetEngine().Registry().Unregister(c);
  // Frees the component, so c must not be used after this.
  std::erase_if(_components, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

void GameObject::DestroyNow() {
  // Children go first, depth first. Each one detaches itself in its own DestroyNow, which shrinks
  // this list and ends the loop.
  while (!_transform.Children().empty()) {
    GameObject& child = _transform.Children().back()->GetGameObject();
    child.DestroyNow();
  }
  while (!_components.empty()) DestroyComponentNow(*_components.back());
  _transform.DetachFromParent();
  _scene->Take(*this);  // drops the last owner: this object is gone after the call
}

}  // namespace Stonemere
