/*
 * Keeps a map's actions in the order they were added and answers lookups and enable calls by
 * walking that list. Names and ids share one lookup, so the first action that matches either way
 * wins.
 */
#include "platform/input/InputActionMap.h"

#include <stdexcept>

#include "platform/input/InputActionAsset.h"

namespace Stonemere {

InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type,
                                       std::string expectedControlType) {
  // Each action has its own allocation, so the returned reference stays valid when the list grows.
  _actions.push_back(std::make_unique<InputAction>(*this, std::move(name), std::move(id), type, std::move(expectedControlType)));
  return *_actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
  for (const auto& action : _actions)
    if (InputActionAsset::SameName(action->Name(), nameOrId) || action->Id() == nameOrId) return action.get();
  return nullptr;
}

InputAction& InputActionMap::GetAction(std::string_view nameOrId) const {
  if (InputAction* action = FindAction(nameOrId)) return *action;
  throw std::out_of_range("Cannot find action '" + std::string(nameOrId) + "' in map '" + _name + "'");
}

std::vector<InputBinding> InputActionMap::Bindings() const {
  std::vector<InputBinding> all;
  for (const auto& action : _actions) all.insert(all.end(), action->Bindings().begin(), action->Bindings().end());
  return all;
}

void InputActionMap::Enable() {
  for (const auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
  for (const auto& action : _actions) action->Disable();
}

bool InputActionMap::Enabled() const {
  for (const auto& action : _actions)
    if (!action->Enabled()) return false;
  // An empty map counts as not enabled, although no action in it is disabled.
  return !_actions.empty();
}

}  // namespace Stonemere
