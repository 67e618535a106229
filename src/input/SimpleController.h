#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionCallbacks.h"

namespace Stonemere {

// The controls of the simple mover: one "Movement" map with a W A S D "Move".
class SimpleController {
 public:
  using CallbackContext = InputAction::CallbackContext;

  class IMovementActions {
   public:
    virtual ~IMovementActions() = default;
    virtual void OnMove(const CallbackContext& context) = 0;
  };

  // The "Movement" map.
  class MovementActions {
   public:
    explicit MovementActions(SimpleController& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& Move() const { return *m_Wrapper->m_Movement_Move; }
    InputActionMap& Get() const { return *m_Wrapper->m_Movement; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }
    // Takes the previous interface's methods off every action of the map and puts this one's on.
    void SetCallbacks(IMovementActions* instance) const;

   private:
    SimpleController* m_Wrapper;
  };

  // Reads the embedded description and looks every map and action up by name; a missing
  // name throws std::out_of_range. The actions enable on `system`.
  explicit SimpleController(InputSystem& system);
  SimpleController(const SimpleController&) = delete;
  SimpleController& operator=(const SimpleController&) = delete;
  ~SimpleController();

  static std::string_view Description();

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

  MovementActions Movement() { return MovementActions(*this); }

  std::unique_ptr<InputActionAsset> asset;

 private:
  InputActionMap* m_Movement = nullptr;
  IMovementActions* m_MovementActionsCallbackInterface = nullptr;
  InputActionCallbacks m_MovementCallbacks;
  InputAction* m_Movement_Move = nullptr;
};

}  // namespace Stonemere
