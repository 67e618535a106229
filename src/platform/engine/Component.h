#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Sequence.h"

namespace Stonemere {

class GameObject;
class Transform;
class Scene;
struct Collision;
class Collider;
class Engine;

// Behaviour attached to a scene object. The engine calls, in its frame order:
// Awake once when the object is first active, OnEnable/OnDisable on every change of
// "active and enabled", Start before the first FixedUpdate or Update, then the per-frame
// steps, and OnDestroy when the object or the component is destroyed.
class Component {
 public:
  Component() = default;
  // Copies made by Instantiate get fresh engine state; fields of the subclass copy over.
  Component(const Component& other) : _enabled(other._enabled), _executionOrder(other._executionOrder) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  // False for a component made on its own (not added to a scene object), as tests do.
  bool IsAttached() const { return _gameObject != nullptr; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  // The engine of the component's scene; null for a component made on its own.
  Engine* GetEngine() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyed; }

  // Lower runs earlier in Update, FixedUpdate and LateUpdate; set it in the constructor.
  int ExecutionOrder() const { return _executionOrder; }

  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Once, after the last frame, when the game is about to end (window closed, quit, signal).
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  void SetExecutionOrder(int order) { _executionOrder = order; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class ComponentRegistry;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* _gameObject = nullptr;
  Cloner _cloner = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyed = false;
  int _executionOrder = 0;
  std::uint64_t _serial = 0;  // creation order, breaks execution-order ties
};

}  // namespace Stonemere
