/*
 * Passes a component's enabled switch and its sequences on to its scene object and to the engine's
 * scheduler. SetEnabled leaves the callbacks to the object, which pairs OnEnable with OnDisable,
 * while the sequence calls name this component as owner so that all of its sequences can be
 * stopped together.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Stonemere {

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
Scene& Component::GetScene() const { return _gameObject->GetScene(); }

Engine* Component::GetEngine() const { return _gameObject ? &_gameObject->GetScene().GetEngine() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // While the object is inactive only the flag changes; GameObject::PropagateActivation reads it
  // when the object becomes active.
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyed) return;
  if (enabled)
    _gameObject->RunEnableIfNeeded(*this);
  else
    _gameObject->RunDisableIfNeeded(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyed) {
    Log::Warning("A sequence could not be started because the object '" + (_gameObject ? _gameObject->Name() : "") +
                 "' is inactive");
    return {};
  }
  return GetScene().GetEngine().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) {
  // Without an object there is no engine to reach, so this does nothing.
  if (_gameObject) GetScene().GetEngine().Sequences().Stop(handle);
}

void Component::StopAllSequences() {
  if (_gameObject) GetScene().GetEngine().Sequences().StopAll(*this);
}

}  // namespace Stonemere
