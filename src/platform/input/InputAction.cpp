/*
 * Turns changes of input controls into the Started, Performed and Canceled events of an action.
 * Enable resolves the bindings to controls and registers with the input system; each change then
 * enters through OnControlChanged, is evaluated per binding, and leaves through Fire. Handlers run
 * synchronously and may disable the action in the middle of this, so _system is tested again after
 * a callback before the phase is touched. Disable undoes the resolution, so the resolved bindings
 * and controls exist only while the action is enabled.
 */
#include "platform/input/InputAction.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"
#include "platform/input/InputSystem.h"

namespace Stonemere {

InputAction::InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType)
    : _map(&map), _name(std::move(name)), _id(std::move(id)), _type(type),
      _expectedControlType(std::move(expectedControlType)) {}

// Going away says nothing: the owners of the handlers may be going away too.
InputAction::~InputAction() {
  // Cleared before Disable, which would otherwise send Canceled for an action in progress.
  Started.Clear();
  Performed.Clear();
  Canceled.Clear();
  Disable();
}

bool InputAction::Resolved::Uses(const InputControl& control) const {
  if (Control == &control) return true;
  for (const auto& part : Parts)
    if (part.second == &control) return true;
  return false;
}

// A single binding with "Press" turns the whole action into a press action. Bindings count only
// once resolved, so one left out by the binding mask has no say.
bool InputAction::HasPressInteraction() const {
  for (const std::string& i : _interactions)
    if (i == "Press") return true;
  for (const Resolved& r : _resolved)
    for (const std::string& i : r.Binding->Interactions)
      if (i == "Press") return true;
  return false;
}

void InputAction::Enable() {
  if (_system) return;
  _system = _map->Asset() ? _map->Asset()->System() : nullptr;
  if (!_system) return;
  // Resolving comes before the initial check, which needs _controls filled.
  Resolve(*_system);
  _phase = InputActionPhase::Waiting;
  _system->Register(*this);
  // One control is enough to start from: outside plain pass-through, the update evaluates every
  // resolved binding anyway.
  if (_initialStateCheck && !_controls.empty()) OnControlChanged(*_controls.front());
}

void InputAction::Disable() {
  if (!_system) return;
  // Kept locally because a Canceled handler that disables again sets _system to null before the
  // Unregister below.
  InputSystem* system = _system;
  const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
  if (inProgress && _type != InputActionType::PassThrough) {
    // Zeroed before firing, so Canceled handlers read a value at rest.
    _value = {};
    Fire(InputActionPhase::Canceled, nullptr);
  }
  system->Unregister(*this);
  _system = nullptr;
  _resolved.clear();
  _controls.clear();
  _phase = InputActionPhase::Disabled;
  _pressed = false;
  _value = {};
}

void InputAction::Resolve(InputSystem& system) {
  _resolved.clear();
  _controls.clear();
  const InputActionAsset* asset = _map->Asset();
  // Parts follow their composite in the list. The flag carries the composite's mask result over to
  // them; without it, the parts of a masked-out composite would attach to the composite resolved
  // before it.
  bool skipParts = false;
  for (const InputBinding& binding : _bindings) {
    if (binding.IsPartOfComposite) {
      if (skipParts || _resolved.empty() || !_resolved.back().Binding->IsComposite) continue;
      InputControl* control = system.FindControl(binding.Path);
      if (!control) {
        Log::Warning("Input action \"" + _name + "\": binding path \"" + binding.Path + "\" matches no control");
        continue;
      }
      _resolved.back().Parts.emplace_back(binding.Name, control);
      continue;
    }
    skipParts = asset && !asset->BindingMatchesMask(binding);
    if (skipParts) continue;
    Resolved r;
    r.Binding = &binding;
    r.Processors = binding.Processors;
    // The binding's own processors run first, then the action's, each on the result of the one
    // before.
    r.Processors.insert(r.Processors.end(), _processors.begin(), _processors.end());
    if (!binding.IsComposite) {
      r.Control = system.FindControl(binding.Path);
      if (!r.Control) {
        Log::Warning("Input action \"" + _name + "\": binding path \"" + binding.Path + "\" matches no control");
        continue;
      }
      if (asset && !asset->AllowsDevice(r.Control->Device())) continue;
    }
    _resolved.push_back(std::move(r));
  }
  for (const Resolved& r : _resolved) {
    if (r.Control) _controls.push_back(r.Control);
    // A part on a device that is not allowed stays in Parts but is not listened to; Evaluate skips
    // it as well.
    for (const auto& part : r.Parts)
      if (!asset || asset->AllowsDevice(part.second->Device())) _controls.push_back(part.second);
  }
}

Vector2 InputAction::Evaluate(const Resolved& r) const {
  Vector2 value;
  if (r.Control) {
    value = r.Control->Value();
  } else {
    // A "2DVector" composite: one unit per held part, normalised unless its mode says not.
    const InputActionAsset* asset = _map->Asset();
    const bool analog = r.Binding->CompositeMode == "Analog";
    for (const auto& [name, control] : r.Parts) {
      if (asset && !asset->AllowsDevice(control->Device())) continue;
      // Opposite parts cancel out. With up and right held the sum is (1, 1), which the default
      // mode shortens to about (0.71, 0.71), so diagonals are no stronger than straight
      // directions; a mode such as "Analog" leaves the sum as it is.
      const float amount = analog ? control->Actuation() : (control->IsPressed() ? 1.0f : 0.0f);
      if (name == "up") value.y += amount;
      else if (name == "down") value.y -= amount;
      else if (name == "left") value.x -= amount;
      else if (name == "right") value.x += amount;
    }
    const std::string& mode = r.Binding->CompositeMode;
    if (mode.empty() || mode == "DigitalNormalized") value = value.Normalized();
  }
  for (const InputProcessor& p : r.Processors) value = p.Apply(value);
  return value;
}

void InputAction::OnControlChanged(InputControl& control) {
  // A pass-through with "Press" takes the button path below instead of reporting each change.
  const bool passThrough = _type == InputActionType::PassThrough && !HasPressInteraction();
  // Index loop: a handler may disable the action, which empties the list.
  for (std::size_t i = 0; i < _resolved.size() && _system; ++i) {
    if (!_resolved[i].Uses(control)) continue;
    const Vector2 value = Evaluate(_resolved[i]);
    if (passThrough) {
      _value = value;
      Fire(InputActionPhase::Performed, &control);
    } else {
      UpdateAsButtonOrValue(&control, value);
    }
  }
}

// Looks at all bindings, not just the changed one, so letting go of one control does not cancel
// while another is still held. With magnitudes 0.3 and 0.8 the second supplies the value; on a tie
// the earlier binding wins.
void InputAction::UpdateAsButtonOrValue(InputControl* control, Vector2 changedValue) {
  Vector2 strongest;
  float best = 0.0f;
  for (const Resolved& r : _resolved) {
    const Vector2 v = Evaluate(r);
    const float actuation = v.Magnitude();
    if (actuation > best) best = actuation, strongest = v;
  }
  // A pass-through with "Press" reports like a button but keeps the value that changed.
  _value = _type == InputActionType::PassThrough ? changedValue : strongest;
  if (_type == InputActionType::Button || HasPressInteraction()) {
    const bool pressed = best >= InputControl::PressPoint;
    // Further movement on the same side of the press point fires nothing, though _value has
    // already been refreshed for ReadValue.
    if (pressed == _pressed) return;
    _pressed = pressed;
    if (pressed) {
      _startTime = Time::UnscaledTimeSinceStart();
      Fire(InputActionPhase::Started, control);
      // If a Started handler disabled the action, Performed must not follow.
      if (_system) Fire(InputActionPhase::Performed, control);
    } else {
      Fire(InputActionPhase::Canceled, control);
      if (_system) _phase = InputActionPhase::Waiting;
    }
    return;
  }
  _pressed = best >= InputControl::PressPoint;
  // A value action starts at any magnitude above zero, whereas _pressed waits for the press point.
  // The phase stays Performed between changes, so Started fires once per actuation.
  if (best > 0.0f) {
    if (_phase == InputActionPhase::Waiting) {
      _startTime = Time::UnscaledTimeSinceStart();
      Fire(InputActionPhase::Started, control);
    }
    if (_system) Fire(InputActionPhase::Performed, control);
  } else if (_phase == InputActionPhase::Started || _phase == InputActionPhase::Performed) {
    Fire(InputActionPhase::Canceled, control);
    if (_system) _phase = InputActionPhase::Waiting;
  }
}

void InputAction::Fire(InputActionPhase phase, InputControl* control) {
  // Set before the handlers run, so Phase() agrees with the context they receive, and a Disable
  // from inside Started or Performed knows the action is in progress.
  _phase = phase;
  CallbackContext context;
  context.Action = this;
  context.Phase = phase;
  context.Control = control;
  context.Value = _value;
  context.Time = Time::UnscaledTimeSinceStart();
  context.StartTime = _startTime;
  switch (phase) {
    case InputActionPhase::Started: Started.Invoke(context); break;
    case InputActionPhase::Performed: Performed.Invoke(context); break;
    case InputActionPhase::Canceled: Canceled.Invoke(context); break;
    default: break;
  }
}

}  // namespace Stonemere
