/*
 * Puts the touch controls on the play screen and ties them to the rest of the game in two steps.
 * Build lays the widgets out under the Home screen and stores their pointers in a new
 * DualTouchController, whose object it leaves inactive. Connect then hands that controller to the
 * world and the screens and sets up the InputModeSwitch whose callbacks show or hide the controls.
 * Build has to come first, since Connect works from the stored pointers. The callbacks outlive
 * both calls, so the world, keyboard and player they refer to must live as long as the switch
 * does.
 */
#include "app/TouchHud.h"

#include "app/Advertising.h"
#include "app/InputModeSwitch.h"
#include "app/PlayHud.h"
#include "app/WorldInterface.h"
#include "data/DataManager.h"
#include "input/DualTouchController.h"
#include "input/Joystick.h"
#include "input/SelectAndHoldButton.h"
#include "input/TouchJoystick.h"
#include "input/TouchJoystickTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/PlayerManager.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/BuildingShop.h"
#include "ui/MiniMap.h"
#include "ui/PreviewModelUI.h"
#include "ui/UIManager.h"
#include "ui/UIStackForController.h"

namespace Stonemere {

namespace {

const Vector2 BottomLeft{0.0f, 0.0f}, BottomRight{1.0f, 0.0f}, RightMiddle{1.0f, 0.5f}, Centre{0.5f, 0.5f};

// Reference units. The right thumb's cluster and the joystick sit above the building bar (up to
// 252) and the tool bar (up to 144); the row beside the shop's button is clear of both corners.
constexpr float RoundButton = 150.0f, SmallButton = 130.0f;
// The tutorial's own JoystickArea target is placed at the same 230, 420, so moving one means
// moving the other.
const Vector2 JoystickRest{230.0f, 420.0f};

Button& RoundButtonAt(Transform& parent, const char* name, const char* sprite, const char* text, Vector2 anchor,
                      Vector2 at, float side) {
  return ReadableButton(parent, name, sprite, text, anchor, at, {side, side});
}

// The lower-left corner that grabs the joystick (see-through, so a finger there is the
// joystick's, not a look), and the joystick's frame and knob resting in it.
TouchJoystick& BuildJoystick(Transform& controls, DualTouchController& controller, bool tutorial) {
  Image& area = UIFactory::CreateImage(controls, "JoystickArea", "white");
  // The anchors span a fraction of the parent and the zero SizeDelta adds nothing to it, so the
  // area follows the screen size. Taking the divisors from TouchJoystick keeps this rectangle in
  // step with the region that class defines.
  area.Rect().SetAnchors(BottomLeft, {1.0f / TouchJoystick::RegionWidthDivisor, 1.0f / TouchJoystick::RegionHeightDivisor});
  area.Rect().SizeDelta = {0, 0};
  area.Tint = Color::Clear();
  Image& frame = UIFactory::CreateImage(controls, "Joystick", "circle", BottomLeft, JoystickRest, {300, 300});
  frame.Tint = Color(0.1f, 0.12f, 0.18f, 0.45f);
  // Frame and knob ignore presses so that a finger on the picture still lands on the area beneath,
  // which carries the TouchJoystick.
  frame.RaycastTarget = false;
  Image& knob = UIFactory::CreateImage(frame.GetTransform(), "Knob", "circle", Centre, {}, {130, 130});
  knob.Tint = Color(0.95f, 0.95f, 1.0f, 0.8f);
  knob.RaycastTarget = false;
  Joystick& picture = frame.GetGameObject().AddComponent<Joystick>();
  picture.Knob = &knob.Rect();
  GameObject& grab = area.GetGameObject();
  // One component or the other is added, never both. BuildTutorialOverlay gets the tutorial type
  // back from TouchHud::Joystick with a dynamic_cast, which yields null for the plain joystick.
  TouchJoystick& joystick = tutorial ? static_cast<TouchJoystick&>(grab.AddComponent<TouchJoystickTutorial>())
                                     : grab.AddComponent<TouchJoystick>();
  joystick._joystick = &picture;
  joystick._dualTouchController = &controller;
  joystick._touchArea = &area.GetGameObject();
  joystick._canvas = frame.Rect().RootCanvas();
  return joystick;
}

// The press has to land on the back image, which carries the SelectAndHoldButton, so the highlight
// and the text both ignore it. The highlight starts hidden and is handed to the component;
// typeAction is one of that class's constants, Climb or Descend.
SelectAndHoldButton& HoldButton(Transform& parent, const char* name, const char* text, Vector2 at, int typeAction,
                                DualTouchController& controller) {
  Image& back = UIFactory::CreateImage(parent, name, "button-blue", BottomRight, at, {130, 130});
  Image& highlight = UIFactory::CreateImage(back.GetTransform(), "Highlight", "rounded", Centre, {}, {120, 120});
  highlight.Tint = Color(1.0f, 1.0f, 1.0f, 0.35f);
  highlight.RaycastTarget = false;
  highlight.GetGameObject().SetActive(false);
  ShadowedLabel(back.GetTransform(), "Text", text, 32, Centre, {}, {120, 50}, TextAnchor::MiddleCenter).RaycastTarget =
      false;
  SelectAndHoldButton& hold = back.GetGameObject().AddComponent<SelectAndHoldButton>();
  hold.DualTouchController = &controller;
  hold._typeAction = typeAction;
  hold._highlight = &highlight.GetGameObject();
  return hold;
}

// How far the right thumb's cluster stands above where it would touch the building bar: the
// bar's layer buttons sit over its right end, which on a portrait screen is under the thumb.
constexpr float ClusterLift = 60.0f;

// Jump, the fly pair (with the flying controls) and the build or mine pair for the right thumb.
void BuildRightCluster(Transform& controls, DualTouchController& controller) {
  controller._buttonJump = &RoundButtonAt(controls, "Jump", "button-round", "Jump", BottomRight, {-150, 360 + ClusterLift}, 170);
  controller._buttonActiveFly = &RoundButtonAt(controls, "Fly", "button-blue", "Fly", BottomRight, {-330, 490 + ClusterLift}, SmallButton);
  RectTransform& flying = UIFactory::CreateRect(controls, "FlyControls", BottomRight, {0, 0}, {440, 580 + ClusterLift});
  // With the pivot in its lower right corner and no offset, the group's corner coincides with that
  // of the controls. Offsets from BottomRight therefore mean the same inside and outside it, which
  // is how Land comes to stand exactly where Fly does.
  flying.Pivot = {1.0f, 0.0f};
  HoldButton(flying.GetTransform(), "Up", "Up", {-150, 510 + ClusterLift}, SelectAndHoldButton::Climb, controller);
  HoldButton(flying.GetTransform(), "Down", "Down", {-150, 350 + ClusterLift}, SelectAndHoldButton::Descend, controller);
  controller._buttonDeactiveFly =
      &RoundButtonAt(flying.GetTransform(), "Land", "button-gray", "Land", BottomRight, {-330, 490 + ClusterLift}, SmallButton);
  flying.GetGameObject().SetActive(false);
  controller._joystickFly = &flying.GetGameObject();
  // Playing starts by placing blocks: the visible one of the pair switches to mining.
  controller._buttonBuilding =
      &RoundButtonAt(controls, "BuildMode", "button-green", "Build", BottomRight, {-340, 330 + ClusterLift}, RoundButton - 20);
  controller._buttonBuilding->GetGameObject().SetActive(false);
  // Same place and size as BuildMode (150 - 20 = 130), so only one of the two may be active at a
  // time.
  controller._buttonHit = &RoundButtonAt(controls, "HitMode", "button-orange", "Mine", BottomRight, {-340, 330 + ClusterLift}, RoundButton - 20);
}

// Finds the label by object names, so renaming the button or its text loses it without an error.
// The result is null if Home, the text object or its Label is absent, and the caller tests for
// that.
Label* ShopButtonLabel(const PlayHud& hud) {
  Transform* text = hud.Home ? hud.Home->GetTransform().Find("BuildingShopButton/Text") : nullptr;
  return text ? text->GetGameObject().GetComponent<Label>() : nullptr;
}

}  // namespace

// Without a Home screen the result has only null pointers, which Connect recognises by its
// Controller. Otherwise the controller's object is made inactive before the component is added, so
// that its links are filled in before it can run.
TouchHud TouchHud::Build(Scene& scene, const PlayHud& hud, bool tutorialJoystick) {
  TouchHud touch;
  if (!hud.Home) return touch;
  GameObject& object = scene.CreateObject("TouchInput");
  object.SetActive(false);
  touch.Controller = &object.AddComponent<DualTouchController>();
  DualTouchController& controller = *touch.Controller;

  RectTransform& controls = UIFactory::CreateStretched(hud.Home->GetTransform(), "TouchControls");
  touch.Controls = &controls.GetGameObject();
  Transform& t = controls.GetTransform();
  touch.Joystick = &BuildJoystick(t, controller, tutorialJoystick);
  controller._touchJoystick = touch.Joystick;
  BuildRightCluster(t, controller);
  // Beside the shop's button, on its row.
  const Vector2 rowButton{140, 100};
  // The three buttons of the row stand 155 apart (-290, -445, -600) and are 140 wide, which leaves
  // a gap of 15.
  controller._buttonChangeView = &ReadableButton(t, "View", "button-blue", "View", RightMiddle, {-290, 120}, rowButton);
  controller._buttonOpenMiniMap = &ReadableButton(t, "Map", "button-blue", "Map", RightMiddle, {-445, 120}, rowButton);
  touch.Settings = &ReadableButton(t, "Settings", "button-gray", "Menu", RightMiddle, {-600, 120}, rowButton);
  controller._buttonSetting = touch.Settings;
  controller._debug = &ShadowedLabel(t, "TouchDebug", "", SmallestTextSize, {0.5f, 1.0f}, {0, -330}, {400, 40},
                                     TextAnchor::MiddleCenter);
  controller._debug->GetGameObject().SetActive(false);
  return touch;
}

// Call it once for each Build: it creates a new switch object and a new red dot every time.
void TouchHud::Connect(VoxelWorld& world, InputControllerBase& keyboard, PlayerManager& player, const PlayHud& hud,
                       BuildingShop& shop, DataManager& data, AdManager* ads) const {
  if (!Controller) return;
  DualTouchController& controller = *Controller;
  world.MobileInputController = &controller;
  // The sound manager is looked up at each call instead of being captured, so it may come or go
  // after this point; with none, the call is silent.
  controller.PlayAudio = [](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  };
  if (ads) controller.ShowAdUnit = ScreenAdRequest(*ads);
  if (auto* home = dynamic_cast<UIStackForController*>(hud.Home)) {
    home->_dualTouchController = &controller;
    home->_buildingShop = &shop;
    home->_dataManager = &data;
    if (Transform* button = home->GetTransform().Find("BuildingShopButton")) {
      Image& dot = UIFactory::CreateImage(*button, "NewBuilding", "circle", {1.0f, 1.0f}, {-8, -8}, {34, 34});
      dot.Tint = Color(0.9f, 0.15f, 0.1f, 1.0f);
      dot.RaycastTarget = false;
      dot.GetGameObject().SetActive(false);
      home->_redPointBuildingShop = &dot.GetGameObject();
    }
  }
  // Without a manager the loop runs over an empty list. The conditional yields a temporary copy of
  // the vector, which lives until the loop ends; the screens it points to are the real ones.
  for (UIStack* screen : hud.Manager ? hud.Manager->_prefabUIStack : std::vector<UIStack*>{}) {
    if (auto* map = dynamic_cast<MiniMap*>(screen)) {
      map->_dualTouchController = &controller;
      // Copies the joystick pointer and not `this`, because the TouchHud may be a local of the
      // scene builder that is gone when the map opens.
      map->EnableJoystick = [joystick = Joystick](bool enabled) { joystick->EnableJoystick = enabled; };
    }
    if (auto* bar = dynamic_cast<PreviewModelUI*>(screen)) bar->_dualTouchController = &controller;
  }

  GameObject& switchObject = world.GetScene().CreateObject("InputModeSwitch");
  // Inactive until its fields and callbacks are set; activating it is the last step of Connect.
  switchObject.SetActive(false);
  InputModeSwitch& modes = switchObject.AddComponent<InputModeSwitch>();
  modes.Input = InputOf(world);
  modes.World = &world;
  // A copy for the same reason as the joystick pointer above: ShowHud runs after this TouchHud may
  // have gone.
  const TouchHud touch = *this;
  Label* shopLabel = ShopButtonLabel(hud);
  // The links the scene gave the keyboard's controller are complete once the whole scene is
  // built, which is when the switch first shows a mode.
  modes.ShowHud = [touch, &keyboard, shopLabel](bool touchControls) {
    // Links are taken before the settings button is decided, so that a settings panel among them
    // counts. This repeats at each showing, and the button stays hidden while the controller has
    // no panel.
    touch.Controller->TakeSceneLinks(keyboard);
    touch.Controls->SetActive(touchControls);
    if (touch.Settings) touch.Settings->GetGameObject().SetActive(bool(touch.Controller->_settingPanel));
    // No key to name under a finger.
    if (shopLabel) shopLabel->Text = touchControls ? "Build" : "Build (B)";
  };
  modes.InputSwitched = [&world, &player] {
    // Both the player and its mouse look hold the input they read, so both have to be given the
    // new one. Init gets back the transforms the mouse look already has; only its input changes,
    // to null if the world's input is no InputControllerBase.
    player.SetInputController(world.input());
    player.MouseLook.Init(player.MouseLook.PlayerTransform(), player.MouseLook.CameraTransform(),
                          dynamic_cast<InputControllerBase*>(world.input()));
  };
  switchObject.SetActive(true);
}

}  // namespace Stonemere
