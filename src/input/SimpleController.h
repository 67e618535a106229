#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionSet.h"

namespace Stonemere {

// The controls of the simple mover: one "Movement" map with a W A S D "Move".
class SimpleController : public InputActionSet {
 public:
  class IMovementActions {
   public:
    virtual ~IMovementActions() = default;
    virtual void OnMove(const CallbackContext& context) = 0;
  };

  // The "Movement" map.
  class MovementActions : public MapActions {
   public:
    explicit MovementActions(SimpleController& wrapper) : MapActions(*wrapper.m_Movement), m_Wrapper(&wrapper) {}
    InputAction& Move() const { return *m_Wrapper->m_Movement_Move; }
    void SetCallbacks(IMovementActions* instance) const;

   private:
    SimpleController* m_Wrapper;
  };

  // Reads the embedded description and looks every map and action up by name; a missing
  // name throws std::out_of_range. The actions enable on `system`.
  explicit SimpleController(InputSystem& system);

  static std::string_view Description();

  MovementActions Movement() { return MovementActions(*this); }

 private:
  MapSlot* m_Movement = nullptr;
  InputAction* m_Movement_Move = nullptr;
};

}  // namespace Stonemere
