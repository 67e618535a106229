#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionCallbacks.h"

namespace Stonemere {

// The game's controls: four maps ("Keymap", "Movement", "Mouse", "For Testing") read from the
// description embedded in InputController.cpp, with a view and a callback interface per map.
// The controllers register handlers on single actions; SetCallbacks is for code that wants a
// whole map.
class InputController {
 public:
  using CallbackContext = InputAction::CallbackContext;

  class IKeymapActions {
   public:
    virtual ~IKeymapActions() = default;
    virtual void OnKeyJump(const CallbackContext& context) = 0;
    virtual void OnKeyBuild(const CallbackContext& context) = 0;
    virtual void OnPreviewModel(const CallbackContext& context) = 0;
    virtual void OnAnyKey(const CallbackContext& context) = 0;
    virtual void OnChangeModeCamera(const CallbackContext& context) = 0;
    virtual void OnSaveGame(const CallbackContext& context) = 0;
    virtual void OnBoxFirst(const CallbackContext& context) = 0;
    virtual void OnBoxSecond(const CallbackContext& context) = 0;
    virtual void OnBoxThree(const CallbackContext& context) = 0;
    virtual void OnActionToolSaveModel(const CallbackContext& context) = 0;
    virtual void OnToggleInventory(const CallbackContext& context) = 0;
    virtual void OnFlyDown(const CallbackContext& context) = 0;
    virtual void OnToggleFly(const CallbackContext& context) = 0;
    virtual void OnOpenBuildingShop(const CallbackContext& context) = 0;
    virtual void OnModeBuildOrHit(const CallbackContext& context) = 0;
    virtual void OnSetting(const CallbackContext& context) = 0;
    virtual void OnMiniMap(const CallbackContext& context) = 0;
    virtual void OnActiveCursor(const CallbackContext& context) = 0;
  };

  // The "Keymap" map.
  class KeymapActions {
   public:
    explicit KeymapActions(InputController& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& KeyJump() const { return *m_Wrapper->m_Keymap_KeyJump; }
    InputAction& KeyBuild() const { return *m_Wrapper->m_Keymap_KeyBuild; }
    InputAction& PreviewModel() const { return *m_Wrapper->m_Keymap_PreviewModel; }
    InputAction& AnyKey() const { return *m_Wrapper->m_Keymap_AnyKey; }
    InputAction& ChangeModeCamera() const { return *m_Wrapper->m_Keymap_ChangeModeCamera; }
    InputAction& SaveGame() const { return *m_Wrapper->m_Keymap_SaveGame; }
    InputAction& BoxFirst() const { return *m_Wrapper->m_Keymap_BoxFirst; }
    InputAction& BoxSecond() const { return *m_Wrapper->m_Keymap_BoxSecond; }
    InputAction& BoxThree() const { return *m_Wrapper->m_Keymap_BoxThree; }
    InputAction& ActionToolSaveModel() const { return *m_Wrapper->m_Keymap_ActionToolSaveModel; }
    InputAction& ToggleInventory() const { return *m_Wrapper->m_Keymap_ToggleInventory; }
    InputAction& FlyDown() const { return *m_Wrapper->m_Keymap_FlyDown; }
    InputAction& ToggleFly() const { return *m_Wrapper->m_Keymap_ToggleFly; }
    InputAction& OpenBuildingShop() const { return *m_Wrapper->m_Keymap_OpenBuildingShop; }
    InputAction& ModeBuildOrHit() const { return *m_Wrapper->m_Keymap_ModeBuildOrHit; }
    InputAction& Setting() const { return *m_Wrapper->m_Keymap_Setting; }
    InputAction& MiniMap() const { return *m_Wrapper->m_Keymap_MiniMap; }
    InputAction& ActiveCursor() const { return *m_Wrapper->m_Keymap_ActiveCursor; }
    InputActionMap& Get() const { return *m_Wrapper->m_Keymap; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }
    // Takes the previous interface's methods off every action of the map and puts this one's on.
    void SetCallbacks(IKeymapActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  class IMovementActions {
   public:
    virtual ~IMovementActions() = default;
    virtual void OnMove(const CallbackContext& context) = 0;
    virtual void OnCameraZero(const CallbackContext& context) = 0;
    virtual void OnCameraOne(const CallbackContext& context) = 0;
    virtual void OnCameraMouse(const CallbackContext& context) = 0;
    virtual void OnMouseScrollWheel(const CallbackContext& context) = 0;
    virtual void OnTouchPositionZero(const CallbackContext& context) = 0;
    virtual void OnTouchPositionOne(const CallbackContext& context) = 0;
    virtual void OnTouchPressZero(const CallbackContext& context) = 0;
    virtual void OnTouchPressOne(const CallbackContext& context) = 0;
    virtual void OnMousePosition(const CallbackContext& context) = 0;
  };

  // The "Movement" map.
  class MovementActions {
   public:
    explicit MovementActions(InputController& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& Move() const { return *m_Wrapper->m_Movement_Move; }
    InputAction& CameraZero() const { return *m_Wrapper->m_Movement_CameraZero; }
    InputAction& CameraOne() const { return *m_Wrapper->m_Movement_CameraOne; }
    InputAction& CameraMouse() const { return *m_Wrapper->m_Movement_CameraMouse; }
    InputAction& MouseScrollWheel() const { return *m_Wrapper->m_Movement_MouseScrollWheel; }
    InputAction& TouchPositionZero() const { return *m_Wrapper->m_Movement_TouchPositionZero; }
    InputAction& TouchPositionOne() const { return *m_Wrapper->m_Movement_TouchPositionOne; }
    InputAction& TouchPressZero() const { return *m_Wrapper->m_Movement_TouchPressZero; }
    InputAction& TouchPressOne() const { return *m_Wrapper->m_Movement_TouchPressOne; }
    InputAction& MousePosition() const { return *m_Wrapper->m_Movement_MousePosition; }
    InputActionMap& Get() const { return *m_Wrapper->m_Movement; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }
    // Takes the previous interface's methods off every action of the map and puts this one's on.
    void SetCallbacks(IMovementActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  class IMouseActions {
   public:
    virtual ~IMouseActions() = default;
    virtual void OnRight(const CallbackContext& context) = 0;
    virtual void OnLeft(const CallbackContext& context) = 0;
  };

  // The "Mouse" map.
  class MouseActions {
   public:
    explicit MouseActions(InputController& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& Right() const { return *m_Wrapper->m_Mouse_Right; }
    InputAction& Left() const { return *m_Wrapper->m_Mouse_Left; }
    InputActionMap& Get() const { return *m_Wrapper->m_Mouse; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }
    // Takes the previous interface's methods off every action of the map and puts this one's on.
    void SetCallbacks(IMouseActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  class IForTestingActions {
   public:
    virtual ~IForTestingActions() = default;
    virtual void OnActionTesting(const CallbackContext& context) = 0;
    virtual void OnActionLoadModel(const CallbackContext& context) = 0;
  };

  // The "For Testing" map.
  class ForTestingActions {
   public:
    explicit ForTestingActions(InputController& wrapper) : m_Wrapper(&wrapper) {}
    InputAction& ActionTesting() const { return *m_Wrapper->m_ForTesting_ActionTesting; }
    InputAction& ActionLoadModel() const { return *m_Wrapper->m_ForTesting_ActionLoadModel; }
    InputActionMap& Get() const { return *m_Wrapper->m_ForTesting; }
    void Enable() const { Get().Enable(); }
    void Disable() const { Get().Disable(); }
    bool enabled() const { return Get().Enabled(); }
    operator InputActionMap&() const { return Get(); }
    // Takes the previous interface's methods off every action of the map and puts this one's on.
    void SetCallbacks(IForTestingActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  // Reads the embedded description and looks every map and action up by name; a missing
  // name throws std::out_of_range. The actions enable on `system`.
  explicit InputController(InputSystem& system);
  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;
  ~InputController();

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

  KeymapActions Keymap() { return KeymapActions(*this); }
  MovementActions Movement() { return MovementActions(*this); }
  MouseActions Mouse() { return MouseActions(*this); }
  ForTestingActions ForTesting() { return ForTestingActions(*this); }

  std::unique_ptr<InputActionAsset> asset;

 private:
  InputActionMap* m_Keymap = nullptr;
  IKeymapActions* m_KeymapActionsCallbackInterface = nullptr;
  InputActionCallbacks m_KeymapCallbacks;
  InputAction* m_Keymap_KeyJump = nullptr;
  InputAction* m_Keymap_KeyBuild = nullptr;
  InputAction* m_Keymap_PreviewModel = nullptr;
  InputAction* m_Keymap_AnyKey = nullptr;
  InputAction* m_Keymap_ChangeModeCamera = nullptr;
  InputAction* m_Keymap_SaveGame = nullptr;
  InputAction* m_Keymap_BoxFirst = nullptr;
  InputAction* m_Keymap_BoxSecond = nullptr;
  InputAction* m_Keymap_BoxThree = nullptr;
  InputAction* m_Keymap_ActionToolSaveModel = nullptr;
  InputAction* m_Keymap_ToggleInventory = nullptr;
  InputAction* m_Keymap_FlyDown = nullptr;
  InputAction* m_Keymap_ToggleFly = nullptr;
  InputAction* m_Keymap_OpenBuildingShop = nullptr;
  InputAction* m_Keymap_ModeBuildOrHit = nullptr;
  InputAction* m_Keymap_Setting = nullptr;
  InputAction* m_Keymap_MiniMap = nullptr;
  InputAction* m_Keymap_ActiveCursor = nullptr;
  InputActionMap* m_Movement = nullptr;
  IMovementActions* m_MovementActionsCallbackInterface = nullptr;
  InputActionCallbacks m_MovementCallbacks;
  InputAction* m_Movement_Move = nullptr;
  InputAction* m_Movement_CameraZero = nullptr;
  InputAction* m_Movement_CameraOne = nullptr;
  InputAction* m_Movement_CameraMouse = nullptr;
  InputAction* m_Movement_MouseScrollWheel = nullptr;
  InputAction* m_Movement_TouchPositionZero = nullptr;
  InputAction* m_Movement_TouchPositionOne = nullptr;
  InputAction* m_Movement_TouchPressZero = nullptr;
  InputAction* m_Movement_TouchPressOne = nullptr;
  InputAction* m_Movement_MousePosition = nullptr;
  InputActionMap* m_Mouse = nullptr;
  IMouseActions* m_MouseActionsCallbackInterface = nullptr;
  InputActionCallbacks m_MouseCallbacks;
  InputAction* m_Mouse_Right = nullptr;
  InputAction* m_Mouse_Left = nullptr;
  InputActionMap* m_ForTesting = nullptr;
  IForTestingActions* m_ForTestingActionsCallbackInterface = nullptr;
  InputActionCallbacks m_ForTestingCallbacks;
  InputAction* m_ForTesting_ActionTesting = nullptr;
  InputAction* m_ForTesting_ActionLoadModel = nullptr;
};

}  // namespace Stonemere
