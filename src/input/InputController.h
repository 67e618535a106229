/*
 * Gives typed access to the game's controls, so that callers write Keymap().KeyJump() and not a
 * string. The set keeps one pointer for each map and action, filled in by its constructor. The
 * four view classes are small handles that point back to the set and read those pointers, and each
 * can connect a whole map to an object implementing the matching interface. A view holds no
 * actions of its own, so the set must outlive it. A new action needs a JSON entry, a pointer, a
 * lookup, an accessor, an interface method and a SetCallbacks row.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputActionSet.h"

namespace Stonemere {

// The game's controls: four maps ("Keymap", "Movement", "Mouse", "For Testing") read from the
// description embedded in InputController.cpp, with a view and a callback interface per map.
// The controllers register handlers on single actions; SetCallbacks is for code that wants a
// whole map.
class InputController : public InputActionSet {
 public:
  // One handler for each of the map's 18 actions. They are pure virtual, so a class that
  // implements the interface must define them all before it can be instantiated, and adding one
  // here breaks existing implementers at compile time until they handle it.
  class IKeymapActions {
   public:
    // Virtual so that deleting an implementer through a pointer to this interface runs its own
    // destructor.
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
  class KeymapActions : public MapActions {
   public:
    // Dereferences the map pointer to set up the base class, so a view may be built only after the
    // set's constructor has looked that map up. Nested classes may read the private members of the
    // class around them, which is how the view reaches m_Keymap.
    explicit KeymapActions(InputController& wrapper) : MapActions(*wrapper.m_Keymap), m_Wrapper(&wrapper) {}
    // The reference leads to the action and not into the view, so it stays usable after a
    // temporary view is gone, as in Keymap().KeyJump().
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
    void SetCallbacks(IKeymapActions* instance) const;

   private:
    // Not owned. Copies of a view share this pointer and so work on the same actions.
    InputController* m_Wrapper;
  };

  // Ten handlers, for movement, camera, touch and mouse position. Code interested in just one or
  // two of them is better off using the single actions, since here the rest would need empty
  // bodies.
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
  class MovementActions : public MapActions {
   public:
    // Needs m_Movement to be set, so it must not be called while the set's constructor is still
    // working through "Keymap".
    explicit MovementActions(InputController& wrapper) : MapActions(*wrapper.m_Movement), m_Wrapper(&wrapper) {}
    InputAction& Move() const { return *m_Wrapper->m_Movement_Move; }
    // The drag of touch 0; CameraOne is the same for touch 1.
    InputAction& CameraZero() const { return *m_Wrapper->m_Movement_CameraZero; }
    InputAction& CameraOne() const { return *m_Wrapper->m_Movement_CameraOne; }
    InputAction& CameraMouse() const { return *m_Wrapper->m_Movement_CameraMouse; }
    InputAction& MouseScrollWheel() const { return *m_Wrapper->m_Movement_MouseScrollWheel; }
    InputAction& TouchPositionZero() const { return *m_Wrapper->m_Movement_TouchPositionZero; }
    InputAction& TouchPositionOne() const { return *m_Wrapper->m_Movement_TouchPositionOne; }
    InputAction& TouchPressZero() const { return *m_Wrapper->m_Movement_TouchPressZero; }
    InputAction& TouchPressOne() const { return *m_Wrapper->m_Movement_TouchPressOne; }
    InputAction& MousePosition() const { return *m_Wrapper->m_Movement_MousePosition; }
    void SetCallbacks(IMovementActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  // Covers the buttons alone; the mouse's motion is reported through IMovementActions.
  class IMouseActions {
   public:
    virtual ~IMouseActions() = default;
    virtual void OnRight(const CallbackContext& context) = 0;
    virtual void OnLeft(const CallbackContext& context) = 0;
  };

  // The "Mouse" map.
  class MouseActions : public MapActions {
   public:
    // Same arrangement as the other views: the base gets the map, and the kept pointer serves the
    // accessors.
    explicit MouseActions(InputController& wrapper) : MapActions(*wrapper.m_Mouse), m_Wrapper(&wrapper) {}
    InputAction& Right() const { return *m_Wrapper->m_Mouse_Right; }
    InputAction& Left() const { return *m_Wrapper->m_Mouse_Left; }
    void SetCallbacks(IMouseActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  // Kept apart from IKeymapActions although both of its actions are bound to keyboard keys, so
  // test handlers can be connected independently.
  class IForTestingActions {
   public:
    virtual ~IForTestingActions() = default;
    virtual void OnActionTesting(const CallbackContext& context) = 0;
    virtual void OnActionLoadModel(const CallbackContext& context) = 0;
  };

  // The "For Testing" map.
  class ForTestingActions : public MapActions {
   public:
    explicit ForTestingActions(InputController& wrapper) : MapActions(*wrapper.m_ForTesting), m_Wrapper(&wrapper) {}
    InputAction& ActionTesting() const { return *m_Wrapper->m_ForTesting_ActionTesting; }
    InputAction& ActionLoadModel() const { return *m_Wrapper->m_ForTesting_ActionLoadModel; }
    void SetCallbacks(IForTestingActions* instance) const;

   private:
    InputController* m_Wrapper;
  };

  // Reads the embedded description and looks every map and action up by name; a missing
  // name throws std::out_of_range. The actions enable on `system`.
  explicit InputController(InputSystem& system);

  // Static, so the JSON can be read without an InputSystem or a constructed set.
  static std::string_view Description();

  // These four build a new view on each call, which costs little as no lookup by name takes place.
  // Changes made through one view are seen through another, since both lead to the same set.
  KeymapActions Keymap() { return KeymapActions(*this); }
  MovementActions Movement() { return MovementActions(*this); }
  MouseActions Mouse() { return MouseActions(*this); }
  ForTestingActions ForTesting() { return ForTestingActions(*this); }

 private:
  // The pointers start out null and are filled by the constructor alone. The accessors dereference
  // them without a check, relying on that constructor to set each one or throw.
  MapSlot* m_Keymap = nullptr;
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
  // The prefix of each action pointer names its map, which keeps apart actions of different maps
  // and shows which map the constructor has to search.
  MapSlot* m_Movement = nullptr;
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
  MapSlot* m_Mouse = nullptr;
  InputAction* m_Mouse_Right = nullptr;
  InputAction* m_Mouse_Left = nullptr;
  MapSlot* m_ForTesting = nullptr;
  InputAction* m_ForTesting_ActionTesting = nullptr;
  InputAction* m_ForTesting_ActionLoadModel = nullptr;
};

}  // namespace Stonemere
