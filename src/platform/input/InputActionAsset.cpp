/*
 * Owns the action maps and answers lookups of maps, actions and bindings across them. It also
 * holds two optional filters, a binding group mask and a list of device layouts, which actions
 * consult when they resolve and evaluate their bindings. Changing either filter restarts the
 * enabled actions, since resolved bindings are otherwise kept until the next Enable.
 */
#include "platform/input/InputActionAsset.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/input/InputDevice.h"

namespace Stonemere {

// Runs while the maps still exist; an action in progress can still send Canceled from here.
InputActionAsset::~InputActionAsset() { Disable(); }

bool InputActionAsset::SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for negative char values other than EOF.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

InputActionMap& InputActionAsset::AddMap(std::string name, std::string id) {
  // Held by pointer, so the returned reference stays valid as more maps are added.
  _maps.push_back(std::make_unique<InputActionMap>(this, std::move(name), std::move(id)));
  return *_maps.back();
}

// Names match without regard to case, ids only exactly.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& map : _maps)
    if (SameName(map->Name(), nameOrId) || map->Id() == nameOrId) return map.get();
  if (throwIfNotFound)
    throw std::out_of_range("Cannot find action map '" + std::string(nameOrId) + "' in '" + _name + "'");
  return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  const auto slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    // Split at the first slash. The map lookup does not throw, so a failure is reported below with
    // the full path.
    if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
      if (InputAction* action = map->FindAction(nameOrId.substr(slash + 1))) return action;
  } else {
    for (const auto& map : _maps)
      if (InputAction* action = map->FindAction(nameOrId)) return action;
  }
  if (throwIfNotFound) throw std::out_of_range("Cannot find action '" + std::string(nameOrId) + "' in '" + _name + "'");
  return nullptr;
}

bool InputActionAsset::Contains(const InputAction& action) const { return action.Map().Asset() == this; }

std::vector<InputAction*> InputActionAsset::Actions() const {
  std::vector<InputAction*> all;
  for (const auto& map : _maps)
    for (const auto& action : map->Actions()) all.push_back(action.get());
  return all;
}

std::vector<InputBinding> InputActionAsset::Bindings() const {
  std::vector<InputBinding> all;
  for (const auto& map : _maps) {
    const std::vector<InputBinding> some = map->Bindings();
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

int InputActionAsset::FindBinding(std::string_view mask, InputAction*& action) const {
  int index = 0;
  for (InputAction* a : Actions())
    for (const InputBinding& b : a->Bindings()) {
      // Semicolons around both sides make only whole groups match: "Pad" is not found in
      // ";Gamepad;". The index runs on across actions, so after an action with three bindings, the
      // second binding of the next one is 4.
      const bool groupMatches = !mask.empty() && (";" + b.Groups + ";").find(";" + std::string(mask) + ";") != std::string::npos;
      if (SameName(b.Path, mask) || groupMatches) {
        action = a;
        return index;
      }
      ++index;
    }
  action = nullptr;
  return -1;
}

void InputActionAsset::SetBindingMask(std::optional<std::string> mask) {
  _bindingMask = std::move(mask);
  Reenable();
}

void InputActionAsset::SetDevices(std::optional<std::vector<std::string>> layouts) {
  _devices = std::move(layouts);
  Reenable();
}

bool InputActionAsset::BindingMatchesMask(const InputBinding& binding) const {
  // No mask lets every binding through.
  if (!_bindingMask) return true;
  return (";" + binding.Groups + ";").find(";" + *_bindingMask + ";") != std::string::npos;
}

bool InputActionAsset::AllowsDevice(const InputDevice& device) const {
  // An unset list allows every device, while a set but empty one allows none.
  if (!_devices) return true;
  return std::find(_devices->begin(), _devices->end(), device.Layout()) != _devices->end();
}

// Enabled actions resolve their bindings again under the new mask or device list.
void InputActionAsset::Reenable() {
  for (InputAction* action : Actions())
    if (action->Enabled()) {
      // Enable does nothing on an enabled action, hence Disable first; a button or value action in
      // progress reports Canceled here.
      action->Disable();
      action->Enable();
    }
}

void InputActionAsset::Enable() {
  for (const auto& map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
  for (const auto& map : _maps) map->Disable();
}

}  // namespace Stonemere
