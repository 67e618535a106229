/*
 * Builds a small action set from a JSON description embedded in the code. The constructor hands
 * the text to the InputActionSet base, then looks up the map and its action by name and keeps the
 * pointers that MovementActions reads.
 */
#include "input/SimpleController.h"


namespace Stonemere {

namespace {
// The map and action names here must match the strings the constructor looks up, so rename them
// together.
constexpr std::string_view kDescription = R"json({
  "name": "SimpleController", "controlSchemes": [],
  "maps": [
    {"name": "Movement", "id": "e73fd3af-b0e6-4bf6-a2ed-8830d9c31b4c", "actions": [
      {"name": "Move", "id": "db93e5eb-5832-4070-8230-75ef4f542ad9", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "656c76dc-aeee-4c0d-97e4-5047b3ab6d1a", "name": "2D Vector", "composite": "2DVector", "mode": "DigitalNormalized", "groups": "", "parts": [
           {"id": "c84a5e53-c7ad-4199-8881-f956b7e40a5c", "name": "up", "path": "<Keyboard>/w", "groups": ""},
           {"id": "6fa2d2ca-a18a-44ce-af80-cfabff5d0695", "name": "down", "path": "<Keyboard>/s", "groups": ""},
           {"id": "90d32965-7ef8-4fad-add9-de34b1f6309c", "name": "left", "path": "<Keyboard>/a", "groups": ""},
           {"id": "9d945a19-9a93-4337-b65b-917a5e223318", "name": "right", "path": "<Keyboard>/d", "groups": ""}
         ]}
       ]}
    ]}
  ]
})json";
}  // namespace

std::string_view SimpleController::Description() { return kDescription; }

SimpleController::SimpleController(InputSystem& system) : InputActionSet(kDescription, "SimpleController", system) {
  // The map comes first because the action is looked up inside it, and MovementActions
  // dereferences this pointer when it is built.
  m_Movement = &Map("Movement");
  m_Movement_Move = Action(*m_Movement, "Move");
}

void SimpleController::MovementActions::SetCallbacks(IMovementActions* instance) const {
  using I = IMovementActions;
  // Each pair ties an action to the interface method that receives its callbacks; an action added
  // to IMovementActions needs its own pair here.
  Bind<I>(instance, {{m_Wrapper->m_Movement_Move, &I::OnMove}});
}

}  // namespace Stonemere
