#pragma once
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/input/InputBinding.h"
#include "platform/input/InputControl.h"
#include "platform/input/InputProcessor.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

class InputActionMap;
class InputSystem;

// Button: started and performed when a bound control goes down, canceled when all are up.
// Value: started when actuated, performed on every change while actuated, canceled at rest.
// PassThrough: performed on every change of any bound control, the change back to zero included.
// The "Press" interaction makes any type report like a button (started and performed on press,
// canceled on release) while its value stays readable.
enum class InputActionType { Button, PassThrough, Value };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

class InputAction {
 public:
  // What a phase callback receives.
  struct CallbackContext {
    InputAction* Action = nullptr;
    InputActionPhase Phase = InputActionPhase::Waiting;
    InputControl* Control = nullptr;  // the control whose change caused it
    Vector2 Value;
    double Time = 0.0;       // unscaled seconds since start
    double StartTime = 0.0;  // when the action started (buttons and values)

    bool Started() const { return Phase == InputActionPhase::Started; }
    bool Performed() const { return Phase == InputActionPhase::Performed; }
    bool Canceled() const { return Phase == InputActionPhase::Canceled; }
    // float and bool take the x component; bool is "pressed".
    template <class T>
    T ReadValue() const {
      return Convert<T>(Value);
    }
  };

  InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
              std::string expectedControlType);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;
  ~InputAction();

  const std::string& Name() const { return _name; }
  const std::string& Id() const { return _id; }
  InputActionType Type() const { return _type; }
  const std::string& ExpectedControlType() const { return _expectedControlType; }
  InputActionMap& Map() const { return *_map; }
  const std::vector<InputBinding>& Bindings() const { return _bindings; }
  const std::vector<InputProcessor>& Processors() const { return _processors; }
  const std::vector<std::string>& Interactions() const { return _interactions; }
  bool InitialStateCheck() const { return _initialStateCheck; }

  // Used while the description is read; bindings added later take effect at the next Enable.
  void AddBinding(InputBinding binding) { _bindings.push_back(std::move(binding)); }
  void SetProcessors(std::vector<InputProcessor> processors) { _processors = std::move(processors); }
  void SetInteractions(std::vector<std::string> interactions) { _interactions = std::move(interactions); }
  void SetInitialStateCheck(bool check) { _initialStateCheck = check; }

  // Enables on the input system of its action set; without one it stays disabled.
  void Enable();
  void Disable();
  bool Enabled() const { return _system != nullptr; }
  InputActionPhase Phase() const { return _phase; }
  // The current value: for a pass-through the last reported one, else the strongest binding's.
  template <class T>
  T ReadValue() const {
    return Convert<T>(_value);
  }
  bool IsPressed() const { return _pressed; }
  // The controls the enabled action listens to.
  const std::vector<InputControl*>& Controls() const { return _controls; }

  Event<const CallbackContext&> Started;
  Event<const CallbackContext&> Performed;
  Event<const CallbackContext&> Canceled;

 private:
  friend class InputSystem;
  struct Resolved {
    const InputBinding* Binding = nullptr;
    InputControl* Control = nullptr;  // a plain binding
    // A composite: its parts by name.
    std::vector<std::pair<std::string, InputControl*>> Parts;
    std::vector<InputProcessor> Processors;
    bool Uses(const InputControl& control) const;
  };

  template <class T>
  static T Convert(Vector2 v) {
    if constexpr (std::is_same_v<T, Vector2>) return v;
    else if constexpr (std::is_same_v<T, bool>) return (v.x < 0 ? -v.x : v.x) >= InputControl::PressPoint;
    else return T(v.x);
  }
  void Resolve(InputSystem& system);
  void OnControlChanged(InputControl& control);
  Vector2 Evaluate(const Resolved& binding) const;
  void UpdateAsButtonOrValue(InputControl* control, Vector2 changedValue);
  void Fire(InputActionPhase phase, InputControl* control);
  bool HasPressInteraction() const;

  InputActionMap* _map;
  std::string _name;
  std::string _id;
  InputActionType _type;
  std::string _expectedControlType;
  std::vector<InputBinding> _bindings;
  std::vector<InputProcessor> _processors;
  std::vector<std::string> _interactions;
  bool _initialStateCheck = false;

  InputSystem* _system = nullptr;  // set while enabled
  std::vector<Resolved> _resolved;
  std::vector<InputControl*> _controls;
  InputActionPhase _phase = InputActionPhase::Disabled;
  Vector2 _value;
  bool _pressed = false;
  double _startTime = 0.0;
};

}  // namespace Stonemere
