#pragma once
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionCallbacks.h"

namespace Stonemere {

// What every action set built from a JSON description shares: the parsed description, the
// set-wide calls, and per map the wrapper that enables it and swaps its callback interface.
// A set (InputController, SimpleController) adds only its maps, actions and interfaces.
class InputActionSet {
 public:
  using CallbackContext = InputAction::CallbackContext;

  // One map of the set and the handlers its current callback interface put on its actions.
  struct MapSlot {
    InputActionMap* Map = nullptr;
    InputActionCallbacks Callbacks;
  };

  // The wrapper a set hands out for one of its maps.
  class MapActions {
   public:
    InputActionMap& Get() const { return *_slot->Map; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }

   protected:
    explicit MapActions(MapSlot& slot) : _slot(&slot) {}
    template <class Interface>
    using Handler = std::pair<InputAction*, void (Interface::*)(const CallbackContext&)>;
    // Takes the previous interface's methods off every action of the map and puts these on.
    template <class Interface>
    void Bind(Interface* instance, std::initializer_list<Handler<Interface>> handlers) const {
      _slot->Callbacks.Clear();
      if (!instance) return;
      for (const auto& [action, method] : handlers)
        _slot->Callbacks.Add(*action, [instance, method = method](const CallbackContext& c) { (instance->*method)(c); });
    }

   private:
    MapSlot* _slot;
  };

  InputActionSet(const InputActionSet&) = delete;
  InputActionSet& operator=(const InputActionSet&) = delete;
  virtual ~InputActionSet() { Dispose(); }

  void Enable() { asset->Enable(); }
  void Disable() { asset->Disable(); }
  // Destroys the parsed description; the set is unusable afterwards.
  void Dispose();

  const std::optional<std::string>& bindingMask() const { return asset->BindingMask(); }
  void bindingMask(std::optional<std::string> mask) { asset->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<std::string>>& devices() const { return asset->Devices(); }
  void devices(std::optional<std::vector<std::string>> layouts) { asset->SetDevices(std::move(layouts)); }
  const std::vector<std::string>& controlSchemes() const { return asset->ControlSchemes(); }
  bool Contains(const InputAction& action) const { return asset->Contains(action); }
  std::vector<InputAction*> Actions() const { return asset->Actions(); }
  std::vector<InputBinding> bindings() const { return asset->Bindings(); }
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const {
    return asset->FindAction(nameOrId, throwIfNotFound);
  }
  int FindBinding(std::string_view mask, InputAction*& action) const { return asset->FindBinding(mask, action); }

  std::unique_ptr<InputActionAsset> asset;

 protected:
  // Reads the description (`name` names it in messages); its actions enable on `system`.
  InputActionSet(std::string_view description, std::string_view name, InputSystem& system);
  // The map and its actions by name; a missing name throws std::out_of_range.
  MapSlot& Map(std::string_view name);
  static InputAction* Action(MapSlot& map, std::string_view name) { return &map.Map->GetAction(name); }

 private:
  std::deque<MapSlot> _maps;  // a deque: the wrappers keep pointers to the slots
};

}  // namespace Stonemere
