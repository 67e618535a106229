/*
 * Turns an embedded JSON description of the controls into action pointers that the rest of the
 * game can use by name. The constructor hands the text to the base class, then asks it for the
 * four maps and for the actions inside them, keeping one pointer for each. The SetCallbacks
 * methods run later and read those same pointers, pairing each action of a map with one method of
 * that map's callback interface. The action names are therefore the link between text and code: a
 * binding can change in the JSON alone, but a renamed action must change in the constructor too.
 */
#include "input/InputController.h"


namespace Stonemere {

namespace {
// The map and action names are lookup keys for the constructor, which passes them exactly as
// written here, spaces included: "Box First" has one, "BoxThree" has none. What triggers an action
// is decided by its "path", not by its name, so "FlyDown" fires from <Keyboard>/shift because its
// binding says so. An action may carry several bindings: "Move" takes the four keys W, S, A and D
// as one 2D vector and also either gamepad stick. Everything between the raw-string delimiters is
// data, so a C++ comment placed in there would become part of the JSON.
constexpr std::string_view kDescription = R"json({
  "name": "InputController", "controlSchemes": [],
  "maps": [
    {"name": "Keymap", "id": "2b2abdf1-f0e5-4b87-9774-67fbe2ce075e", "actions": [
      {"name": "KeyJump", "id": "8e96fab6-49a7-49da-aa89-6216e24ce3cd", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "b1e857be-6060-4804-aa67-470d6290321c", "path": "<Keyboard>/space", "groups": ""}
       ]},
      {"name": "KeyBuild", "id": "76f77bb9-35fe-4932-a3a7-6366283e2e10", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "bd87b599-0063-4714-acce-e1a9115e4552", "path": "<Keyboard>/b", "groups": ""}
       ]},
      {"name": "Preview Model", "id": "6b407e5a-986b-441b-bbd0-23786308fadd", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "2a7a9999-8651-4fa6-b293-76bb862a6dfa", "path": "<Keyboard>/p", "groups": ""}
       ]},
      {"name": "AnyKey", "id": "c8d00e74-5a43-4c10-a6ca-8b26f92371db", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "fa51c785-0fc7-4f27-a0ac-d1685f8b565a", "path": "<Keyboard>/anyKey", "groups": ""}
       ]},
      {"name": "ChangeModeCamera", "id": "0714ad5b-65cf-4c90-bd7f-a29fa78c86c3", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "6ea8621a-6278-4e84-a439-5474032fcaf9", "path": "<Keyboard>/c", "groups": ""}
       ]},
      {"name": "Save Game", "id": "bd2683a8-620e-4508-81ea-1e17ce0e6385", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "f41ef3f3-e39a-4d5f-a7dc-2cdf8ee4416c", "path": "<Keyboard>/f5", "groups": ""}
       ]},
      {"name": "Box First", "id": "723abcf7-0792-4164-bca0-ee114f29300a", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "2229c47f-ee81-4a02-9a02-4d5de2fe5a3b", "path": "<Keyboard>/1", "groups": ""}
       ]},
      {"name": "Box Second", "id": "416a2d1d-d76c-49e3-8a91-2c5618eba782", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "d3dc47dd-888b-4697-8cc2-e9f0644adc02", "path": "<Keyboard>/2", "groups": ""}
       ]},
      {"name": "BoxThree", "id": "bb8bd17f-e697-425a-a99e-cd91d91c06a5", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "40c04da3-a183-4482-95ea-827ae35f21a6", "path": "<Keyboard>/5", "groups": ""}
       ]},
      {"name": "ActionToolSaveModel", "id": "64d2c026-5ac5-4992-b37e-711a9867bd56", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "319cbd85-0d76-4123-bfb8-95b9a838b35a", "path": "<Keyboard>/3", "groups": ""}
       ]},
      {"name": "ToggleInventory", "id": "f776c7f4-130b-4c5b-b5c6-9e4af7972ee4", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "4298a291-0c18-4b0a-9c4e-1096308584e6", "path": "<Keyboard>/i", "groups": ""}
       ]},
      {"name": "FlyDown", "id": "cd20c925-bab7-45d9-b16a-370749f2e493", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "df4d760a-50ba-44ef-abae-a7bffccd728f", "path": "<Keyboard>/shift", "groups": ""}
       ]},
      {"name": "ToggleFly", "id": "605586e5-da86-433c-9b36-ad5be59b4935", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "1211865f-80d4-4783-b233-d2dcbeafe4b6", "path": "<Keyboard>/f", "groups": ""}
       ]},
      {"name": "Open Building Shop", "id": "109aeac4-7a99-4595-abd8-8bed62052eaa", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "52ff9e1d-a057-494a-97a1-af4bd59e49dc", "path": "<Keyboard>/b", "groups": ""}
       ]},
      {"name": "ModeBuildOrHit", "id": "dd3528e5-790f-4ab4-8a64-f9bd16940456", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "21ff1d24-0fb0-48cf-ace8-23f911031026", "path": "<Keyboard>/q", "groups": ""}
       ]},
      {"name": "Setting", "id": "41a12de7-5880-4677-b115-bb73431a0dd5", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "9cae3b31-50ec-4db8-84d4-39a077581854", "path": "<Keyboard>/escape", "groups": ""}
       ]},
      {"name": "MiniMap", "id": "b5105068-06ac-4f15-92c3-4e31c05a0f2c", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "9ca7d558-8ace-4617-a77e-b95c7d3c7971", "path": "<Keyboard>/m", "groups": ""}
       ]},
      {"name": "ActiveCursor", "id": "98f80f26-3d60-45e0-b8ce-b271a68bd9c4", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "40616839-1ba5-42e6-b36e-32831c3cd1a4", "path": "<Keyboard>/alt", "groups": ""}
       ]}
    ]},
    {"name": "Movement", "id": "58b14385-88a2-4397-a2ac-d13e9fedf367", "actions": [
      {"name": "Move", "id": "41a08836-983c-4c4d-8814-0123516d0904", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "3ddddf8d-4f3e-4cc0-baca-21fab6c8cee5", "name": "2D Vector", "composite": "2DVector", "mode": "DigitalNormalized", "groups": "", "parts": [
           {"id": "dff563cb-0913-4eb3-8e7c-eb61d8a932a7", "name": "up", "path": "<Keyboard>/w", "groups": ""},
           {"id": "389f0ae3-873e-4714-bbdd-fa08233018af", "name": "down", "path": "<Keyboard>/s", "groups": ""},
           {"id": "fde9f6a3-8013-4ac9-9071-c5ba2a31733e", "name": "left", "path": "<Keyboard>/a", "groups": ""},
           {"id": "a414d85d-0a15-4af7-b03d-22e6f90f1842", "name": "right", "path": "<Keyboard>/d", "groups": ""}
         ]},
         {"id": "8d49d583-0998-4e1d-8047-c674665ba6a9", "path": "<Gamepad>/leftStick", "groups": ""},
         {"id": "796c7e67-26c3-41ba-9209-ad1790405a94", "path": "<Gamepad>/rightStick", "groups": ""}
       ]},
      {"name": "Camera Zero", "id": "1d317a02-b38a-40dd-a1bb-311f20f05d49", "type": "PassThrough", "expectedControlType": "Vector2", "processors": ["ScaleVector2"], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "d06dc054-fe75-43f2-adb9-1e3c2cdb81c9", "path": "<Touchscreen>/touch0/delta", "groups": ""}
       ]},
      {"name": "Camera One", "id": "6bdf8976-2ec3-429b-a224-f345927a30f4", "type": "PassThrough", "expectedControlType": "Vector2", "processors": ["ScaleVector2"], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "9b6f32f6-66f8-47bb-aef2-285da5b1b57f", "path": "<Touchscreen>/touch1/delta", "groups": ""}
       ]},
      {"name": "Camera Mouse", "id": "b93f418b-a863-4d27-a4c9-3221883074ee", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "ba0ea6a1-cbbd-4e93-a4c4-fb0044667eeb", "path": "<Mouse>/delta", "groups": ""}
       ]},
      {"name": "MouseScrollWheel", "id": "fbe829f1-cff9-4356-b847-b670f1e63254", "type": "PassThrough", "expectedControlType": "Delta", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "419d7355-1c9d-4570-96ea-366c12158723", "path": "<Mouse>/scroll", "groups": ""}
       ]},
      {"name": "Touch Position Zero", "id": "71033f29-8ab1-4586-9ea2-b3aa579e59d0", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": ["Press"], "initialStateCheck": false,
       "bindings": [
         {"id": "3fac7f3f-7d49-43d3-a89b-66d95783fe96", "path": "<Touchscreen>/touch0/position", "groups": ""}
       ]},
      {"name": "Touch Position One", "id": "28487636-1298-4111-b267-086a23ff579f", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": ["Press"], "initialStateCheck": false,
       "bindings": [
         {"id": "290f9520-dd11-412f-9b3b-281b2c1d677d", "path": "<Touchscreen>/touch1/position", "groups": ""}
       ]},
      {"name": "Touch Press Zero", "id": "e7af59fd-6338-406d-9424-6ba911afd193", "type": "PassThrough", "expectedControlType": "Button", "processors": [], "interactions": ["Press"], "initialStateCheck": false,
       "bindings": [
         {"id": "52c861a9-28bf-4307-b4ec-d52b8ae74148", "path": "<Touchscreen>/touch0/press", "groups": ""}
       ]},
      {"name": "Touch Press One", "id": "5980e5b6-4086-4b87-a11e-bad7dc92f820", "type": "PassThrough", "expectedControlType": "Button", "processors": [], "interactions": ["Press"], "initialStateCheck": false,
       "bindings": [
         {"id": "d2b08d00-981e-4bdf-b362-f7d14032234d", "path": "<Touchscreen>/touch1/press", "groups": ""}
       ]},
      {"name": "MousePosition", "id": "86172260-1757-4da5-9cdb-fe33238ff2ce", "type": "PassThrough", "expectedControlType": "Vector2", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "c743389d-64fe-4ee8-aedc-ea02b3823f42", "path": "<Mouse>/position", "groups": ""}
       ]}
    ]},
    {"name": "Mouse", "id": "c180d7ce-60cc-469d-a477-7c0040e451b2", "actions": [
      {"name": "Right", "id": "dc4dbe60-8324-4097-a7ba-7c37ff80a84e", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "9470271d-b7d7-4b9e-9fea-82ffd07e5130", "path": "<Mouse>/rightButton", "groups": ""}
       ]},
      {"name": "Left", "id": "27636493-4d44-456f-b363-80bd77f5c180", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "9d07f44c-1f65-4a34-9252-2c7b45ddcd07", "path": "<Mouse>/leftButton", "groups": ""}
       ]}
    ]},
    {"name": "For Testing", "id": "c5cbb336-8720-44d8-b9c7-1b922096b20c", "actions": [
      {"name": "Action Testing", "id": "7cf0d1cf-c128-435a-ab1a-6f0f03d790c6", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "ec915091-9fdb-4eef-8606-84537bb9799f", "path": "<Keyboard>/r", "groups": ""}
       ]},
      {"name": "Action Load Model", "id": "9378d313-63ce-407e-8e4f-d809444f098a", "type": "Button", "expectedControlType": "Button", "processors": [], "interactions": [], "initialStateCheck": false,
       "bindings": [
         {"id": "93fccdd8-9cb8-4ff1-a591-3b4b82d5d7ee", "path": "<Keyboard>/4", "groups": ""}
       ]}
    ]}
  ]
})json";
}  // namespace

// Returns a view of a string literal, which lives as long as the program, so the result stays
// valid without any InputController and callers need not copy it. The text is a compile-time
// constant, so this also works during static initialization.
std::string_view InputController::Description() { return kDescription; }

// The base class is constructed first and receives the description, which is why the body can
// already look up maps and actions. The lookups go map by map, and each map pointer must be set
// before the actions below it, because they dereference it. An exception from a lookup leaves the
// constructor, so no half-filled InputController can reach a caller. A member that is declared but
// given no lookup here would stay null without any error, until its accessor dereferences it.
InputController::InputController(InputSystem& system) : InputActionSet(kDescription, "InputController", system) {
  // Map returns a reference and its address is kept, so the views can later be built on this map
  // without another search by name.
  m_Keymap = &Map("Keymap");
  // The map is passed along with the name, so an action is found within its own map. To follow one
  // through: "KeyJump" in "Keymap" has the path <Keyboard>/space, and from here on
  // m_Keymap_KeyJump stands for that action.
  m_Keymap_KeyJump = Action(*m_Keymap, "KeyJump");
  m_Keymap_KeyBuild = Action(*m_Keymap, "KeyBuild");
  // The member drops the space that the JSON name has. The string must keep it: looking up
  // "PreviewModel" would not match "Preview Model".
  m_Keymap_PreviewModel = Action(*m_Keymap, "Preview Model");
  m_Keymap_AnyKey = Action(*m_Keymap, "AnyKey");
  m_Keymap_ChangeModeCamera = Action(*m_Keymap, "ChangeModeCamera");
  m_Keymap_SaveGame = Action(*m_Keymap, "Save Game");
  // This name and the next have a space while "BoxThree" does not, so copy the spelling from the
  // description and do not infer it from a neighbour.
  m_Keymap_BoxFirst = Action(*m_Keymap, "Box First");
  m_Keymap_BoxSecond = Action(*m_Keymap, "Box Second");
  m_Keymap_BoxThree = Action(*m_Keymap, "BoxThree");
  m_Keymap_ActionToolSaveModel = Action(*m_Keymap, "ActionToolSaveModel");
  m_Keymap_ToggleInventory = Action(*m_Keymap, "ToggleInventory");
  m_Keymap_FlyDown = Action(*m_Keymap, "FlyDown");
  m_Keymap_ToggleFly = Action(*m_Keymap, "ToggleFly");
  m_Keymap_OpenBuildingShop = Action(*m_Keymap, "Open Building Shop");
  m_Keymap_ModeBuildOrHit = Action(*m_Keymap, "ModeBuildOrHit");
  m_Keymap_Setting = Action(*m_Keymap, "Setting");
  m_Keymap_MiniMap = Action(*m_Keymap, "MiniMap");
  m_Keymap_ActiveCursor = Action(*m_Keymap, "ActiveCursor");
  // From here the lookups use the second map. Passing m_Keymap to one of the lines below would
  // still compile, since both are the same pointer type, but would search the wrong map for the
  // name.
  m_Movement = &Map("Movement");
  m_Movement_Move = Action(*m_Movement, "Move");
  // "Zero" and "One" match the touch index in the binding: this action reads touch0/delta and the
  // next one touch1/delta. Both pass through the ScaleVector2 processor, which "Camera Mouse" does
  // not list, so a change to that processor affects dragging by touch and not by mouse.
  m_Movement_CameraZero = Action(*m_Movement, "Camera Zero");
  m_Movement_CameraOne = Action(*m_Movement, "Camera One");
  m_Movement_CameraMouse = Action(*m_Movement, "Camera Mouse");
  m_Movement_MouseScrollWheel = Action(*m_Movement, "MouseScrollWheel");
  // Position and press are separate actions for each touch, so a handler for a press has to get
  // the place of the touch from the matching position action. The pairs must keep the same index:
  // position zero belongs with press zero.
  m_Movement_TouchPositionZero = Action(*m_Movement, "Touch Position Zero");
  m_Movement_TouchPositionOne = Action(*m_Movement, "Touch Position One");
  m_Movement_TouchPressZero = Action(*m_Movement, "Touch Press Zero");
  m_Movement_TouchPressOne = Action(*m_Movement, "Touch Press One");
  m_Movement_MousePosition = Action(*m_Movement, "MousePosition");
  // The mouse buttons have a map of their own, while the mouse's movement, scroll wheel and
  // position belong to "Movement". Code that works with the "Mouse" map as a whole therefore
  // leaves pointer motion alone.
  m_Mouse = &Map("Mouse");
  m_Mouse_Right = Action(*m_Mouse, "Right");
  m_Mouse_Left = Action(*m_Mouse, "Left");
  // The map's name contains a space and its member does not. Its two actions are looked up like
  // the others, so removing this map from the JSON also means removing these lookups, or
  // construction fails.
  m_ForTesting = &Map("For Testing");
  m_ForTesting_ActionTesting = Action(*m_ForTesting, "Action Testing");
  m_ForTesting_ActionLoadModel = Action(*m_ForTesting, "Action Load Model");
}

// Hands Bind one table of action and method pairs together with the object to call. The action
// pointers are read from the wrapper at the moment of the call, so they are the ones the
// constructor stored. The method can be const because it changes nothing in the view itself, only
// reaching the actions through pointers.
void InputController::KeymapActions::SetCallbacks(IKeymapActions* instance) const {
  using I = IKeymapActions;
  // Each pair joins one action to the interface method of the same name, so a press of the space
  // bar goes from m_Keymap_KeyJump to OnKeyJump. The handlers share one signature and the actions
  // one type, so the compiler accepts a wrong pairing: check both halves when editing a row. A row
  // left out also compiles, and its handler is then not bound by this call. The methods are pure
  // virtual, and a call through such a member pointer still reaches the override in the
  // implementing class.
  Bind<I>(instance, {{m_Wrapper->m_Keymap_KeyJump, &I::OnKeyJump},
           {m_Wrapper->m_Keymap_KeyBuild, &I::OnKeyBuild},
           {m_Wrapper->m_Keymap_PreviewModel, &I::OnPreviewModel},
           {m_Wrapper->m_Keymap_AnyKey, &I::OnAnyKey},
           {m_Wrapper->m_Keymap_ChangeModeCamera, &I::OnChangeModeCamera},
           {m_Wrapper->m_Keymap_SaveGame, &I::OnSaveGame},
           {m_Wrapper->m_Keymap_BoxFirst, &I::OnBoxFirst},
           {m_Wrapper->m_Keymap_BoxSecond, &I::OnBoxSecond},
           {m_Wrapper->m_Keymap_BoxThree, &I::OnBoxThree},
           {m_Wrapper->m_Keymap_ActionToolSaveModel, &I::OnActionToolSaveModel},
           {m_Wrapper->m_Keymap_ToggleInventory, &I::OnToggleInventory},
           {m_Wrapper->m_Keymap_FlyDown, &I::OnFlyDown},
           {m_Wrapper->m_Keymap_ToggleFly, &I::OnToggleFly},
           {m_Wrapper->m_Keymap_OpenBuildingShop, &I::OnOpenBuildingShop},
           {m_Wrapper->m_Keymap_ModeBuildOrHit, &I::OnModeBuildOrHit},
           {m_Wrapper->m_Keymap_Setting, &I::OnSetting},
           {m_Wrapper->m_Keymap_MiniMap, &I::OnMiniMap},
           {m_Wrapper->m_Keymap_ActiveCursor, &I::OnActiveCursor}});
}

// Works like the Keymap version, but with actions that mostly carry a value, such as a direction,
// a drag or a position, in place of a plain press.
void InputController::MovementActions::SetCallbacks(IMovementActions* instance) const {
  using I = IMovementActions;
  // The touch rows come in Zero and One pairs that differ by a single word. Crossing two of them
  // would compile and would report one finger's drag or press as the other's.
  Bind<I>(instance, {{m_Wrapper->m_Movement_Move, &I::OnMove},
           {m_Wrapper->m_Movement_CameraZero, &I::OnCameraZero},
           {m_Wrapper->m_Movement_CameraOne, &I::OnCameraOne},
           {m_Wrapper->m_Movement_CameraMouse, &I::OnCameraMouse},
           {m_Wrapper->m_Movement_MouseScrollWheel, &I::OnMouseScrollWheel},
           {m_Wrapper->m_Movement_TouchPositionZero, &I::OnTouchPositionZero},
           {m_Wrapper->m_Movement_TouchPositionOne, &I::OnTouchPositionOne},
           {m_Wrapper->m_Movement_TouchPressZero, &I::OnTouchPressZero},
           {m_Wrapper->m_Movement_TouchPressOne, &I::OnTouchPressOne},
           {m_Wrapper->m_Movement_MousePosition, &I::OnMousePosition}});
}

// Binds only the two mouse buttons; an object that also wants mouse movement has to implement
// IMovementActions and be passed to that view's SetCallbacks.
void InputController::MouseActions::SetCallbacks(IMouseActions* instance) const {
  using I = IMouseActions;
  // Right comes first here, as it does in the JSON and in the constructor. What decides the result
  // is the pairing inside each row: m_Mouse_Right must stay with OnRight.
  Bind<I>(instance, {{m_Wrapper->m_Mouse_Right, &I::OnRight},
           {m_Wrapper->m_Mouse_Left, &I::OnLeft}});
}

// Gives the testing actions the same binding path as the game's own controls, kept in a separate
// interface so that a class handling "Keymap" need not implement them.
void InputController::ForTestingActions::SetCallbacks(IForTestingActions* instance) const {
  using I = IForTestingActions;
  // With the description as it stands, the R key reaches OnActionTesting and the 4 key reaches
  // OnActionLoadModel.
  Bind<I>(instance, {{m_Wrapper->m_ForTesting_ActionTesting, &I::OnActionTesting},
           {m_Wrapper->m_ForTesting_ActionLoadModel, &I::OnActionLoadModel}});
}

}  // namespace Stonemere
