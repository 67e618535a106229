#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputAction.h"

namespace Stonemere {

class InputActionAsset;

// A named group of actions that are enabled and disabled together.
class InputActionMap {
 public:
  InputActionMap(InputActionAsset* asset, std::string name, std::string id)
      : _asset(asset), _name(std::move(name)), _id(std::move(id)) {}
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return _name; }
  const std::string& Id() const { return _id; }
  InputActionAsset* Asset() const { return _asset; }
  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return _actions; }

  InputAction& AddAction(std::string name, std::string id, InputActionType type, std::string expectedControlType);
  // By name (case-insensitive) or id; null when there is none.
  InputAction* FindAction(std::string_view nameOrId) const;
  // As FindAction, but a missing action throws std::out_of_range naming it.
  InputAction& GetAction(std::string_view nameOrId) const;
  // Every binding of every action, in action order.
  std::vector<InputBinding> Bindings() const;

  void Enable();
  void Disable();
  // True when every action of the map is enabled (and the map has any).
  bool Enabled() const;

 private:
  InputActionAsset* _asset;
  std::string _name;
  std::string _id;
  std::vector<std::unique_ptr<InputAction>> _actions;
};

}  // namespace Stonemere
