#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionMap.h"

namespace Stonemere {

class InputDevice;
class InputSystem;

// A set of action maps read from a description (see InputActionReader).
class InputActionAsset {
 public:
  explicit InputActionAsset(std::string name) : _name(std::move(name)) {}
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;
  ~InputActionAsset();

  const std::string& Name() const { return _name; }
  const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return _maps; }
  std::vector<std::string>& ControlSchemes() { return _controlSchemes; }
  const std::vector<std::string>& ControlSchemes() const { return _controlSchemes; }

  InputActionMap& AddMap(std::string name, std::string id);
  // By name (case-insensitive) or id; a missing map throws std::out_of_range naming it when
  // `throwIfNotFound`, else gives null.
  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // "Map/Action", an action name or an id; same failure rule.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  bool Contains(const InputAction& action) const;
  std::vector<InputAction*> Actions() const;
  std::vector<InputBinding> Bindings() const;
  // Index into Bindings() of the first binding whose path or groups match `mask` (a path or a
  // group name), with its action; -1 when none does.
  int FindBinding(std::string_view mask, InputAction*& action) const;

  // Only bindings in this group take part (none: all do). Applies from the next Enable.
  const std::optional<std::string>& BindingMask() const { return _bindingMask; }
  void SetBindingMask(std::optional<std::string> mask);
  // Only controls of these device layouts take part (none: all do).
  const std::optional<std::vector<std::string>>& Devices() const { return _devices; }
  void SetDevices(std::optional<std::vector<std::string>> layouts);
  bool BindingMatchesMask(const InputBinding& binding) const;
  bool AllowsDevice(const InputDevice& device) const;

  // The input system the actions enable on; the action set's maker sets it. Without one an
  // action does not enable.
  InputSystem* System() const { return _system; }
  void SetSystem(InputSystem& system) { _system = &system; }

  void Enable();
  void Disable();

  static bool SameName(std::string_view a, std::string_view b);

 private:
  void Reenable();

  std::string _name;
  InputSystem* _system = nullptr;
  std::vector<std::unique_ptr<InputActionMap>> _maps;
  std::vector<std::string> _controlSchemes;
  std::optional<std::string> _bindingMask;
  std::optional<std::vector<std::string>> _devices;
};

}  // namespace Stonemere
