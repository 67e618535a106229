#include "app/TutorialOverlayBuilder.h"

#include "app/PlayHud.h"
#include "app/PopupLevelBuilder.h"
#include "app/TouchHud.h"
#include "app/WorldInterface.h"
#include "building/PlayerActions.h"
#include "input/DualTouchController.h"
#include "input/InputController.h"
#include "input/KeyboardMouseController.h"
#include "input/TouchJoystickTutorial.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HighlightOverlay.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/SoundManager.h"
#include "tutorial/TutorialSystem.h"
#include "ui/BuildingShop.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

namespace {

const Vector2 Centre{0.5f, 0.5f};
// Above the screens and their counters, below the loading panel the world starts behind.
constexpr int TutorialSortOrder = 95;
// The see-through block of the build step: its real block is in every new player's stock.
constexpr const char* BuildStepBlock = "Stone Trans";

// The target's hole shows while its highlight is enabled; none is at the start.
void MakeTarget(GameObject& target, HighlightOverlay& overlay) {
  HighlightTarget& highlight = target.AddComponent<HighlightTarget>();
  highlight.Overlay = &overlay;
  highlight.SetEnabled(false);
}

// The key caps of the movement keys, where a phone has its joystick.
void BuildMoveKeys(Transform& area) {
  const struct {
    const char* Key;
    Vector2 At;
  } keys[] = {{"W", {0, 60}}, {"A", {-110, -50}}, {"S", {0, -50}}, {"D", {110, -50}}};
  for (const auto& key : keys) {
    Image& cap = UIFactory::CreateImage(area, std::string("Key ") + key.Key, "panel-light", Centre, key.At, {96, 96});
    cap.RaycastTarget = false;
    Label& text = UIFactory::CreateLabel(cap.GetTransform(), "Text", key.Key, 44, Centre, {}, {90, 90});
    text.Tint = Color(0.15f, 0.12f, 0.1f, 1.0f);
  }
}

// The joystick's area in the lower left and the world area the look and block steps point at.
void BuildAreas(Transform& root, TutorialSystem& tutorial, HighlightOverlay& overlay, bool desktop) {
  // Over the touch joystick's resting place.
  RectTransform& joystick = UIFactory::CreateRect(root, "JoystickArea", {0.0f, 0.0f}, {230, 420}, {380, 340});
  MakeTarget(joystick.GetGameObject(), overlay);
  tutorial._joystick = &joystick.GetGameObject();
  // The hand and the key caps go once the player has moved.
  RectTransform& move = UIFactory::CreateStretched(joystick.GetTransform(), "HandMove");
  Image& hand = UIFactory::CreateImage(move.GetTransform(), "Hand", "arrow", Centre, {0, 200}, {90, 90});
  hand.RaycastTarget = false;
  hand.Rect().LocalRotation = -90.0f;
  if (desktop) BuildMoveKeys(move.GetTransform());
  tutorial._handAnimationMove = &move.GetGameObject();

  // Clear of the tool bar, the counters and the buttons along the right edge.
  RectTransform& world = UIFactory::CreateRect(root, "WorldArea");
  world.SetAnchors({0.28f, 0.2f}, {0.8f, 0.68f});
  world.SizeDelta = {0, 0};
  MakeTarget(world.GetGameObject(), overlay);
  tutorial._swipeAndTabBlock = &world.GetGameObject();
  Image& swipe = UIFactory::CreateImage(world.GetTransform(), "HandSwipeRight", "arrow", Centre, {}, {110, 110});
  swipe.RaycastTarget = false;
  swipe.GetGameObject().SetActive(false);
  tutorial._handSwipeRight = &swipe.GetGameObject();
}

void BuildPrompt(Transform& root, TutorialSystem& tutorial) {
  Image& back = UIFactory::CreateImage(root, "PromptBack", "panel-dark", {0.5f, 1.0f}, {0, -330}, {0, 150});
  back.Rect().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  back.Rect().SizeDelta = {-440, 150};
  back.RaycastTarget = false;
  Label& text = UIFactory::CreateLabel(back.GetTransform(), "Prompt", "", 40, Centre);
  text.Rect().Stretch(24, 10, 24, 10);
  text.ShadowColor = Color(0, 0, 0, 0.6f);
  text.BestFit = true;
  text.MinFontSize = SmallestTextSize;
  tutorial._backgroundTextTutorial = &back.GetGameObject();
  tutorial._textTutorial = &text;
}

// The touch controls' pair, or on desktop a pair of the tutorial's own beside the shop's button.
void PointAtModeButtons(const PlayHud& hud, const TouchHud& touch, TutorialSystem& tutorial, PlayerActions& player,
                        HighlightOverlay& overlay, bool desktop) {
  if (!desktop) {
    if (!touch.Controller) return;
    tutorial._changeModeHit = touch.Controller->_buttonHit;
    tutorial._changeModeBuildModel = touch.Controller->_buttonBuilding;
    for (Button* button : {tutorial._changeModeHit, tutorial._changeModeBuildModel})
      if (button) MakeTarget(button->GetGameObject(), overlay);
    return;
  }
  // Only one of the two shows at a time; what they switch to is the scene's own, so it stays
  // when the tutorial drops the handlers it added to them.
  Transform& home = hud.Home->GetTransform();
  const auto modeButton = [&](const char* name, const char* text, CurrentAction action) -> Button& {
    Button& button = ReadableButton(home, name, "button-blue", text, {1.0f, 0.5f}, {-130, -10}, {220, 100});
    button.OnClick.AddPersistent([&player, action] {
      if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(0);
      player.SetCurrentAction(action);
    });
    MakeTarget(button.GetGameObject(), overlay);
    return button;
  };
  tutorial._changeModeHit = &modeButton("ChangeModeHit", "Mine (Q)", CurrentAction::Hit);
  tutorial._changeModeBuildModel = &modeButton("ChangeModeBuildModel", "Build mode (Q)", CurrentAction::Build);
  tutorial._changeModeHit->GetGameObject().SetActive(false);
}

// The HUD and screens the steps point at, each with its (disabled) highlight.
void PointAtScreens(const PlayHud& hud, BuildingShop& shop, TutorialSystem& tutorial, HighlightOverlay& overlay) {
  tutorial._inventoryManager = hud.Inventory;
  tutorial._inventoryButton = hud.Bar ? hud.Bar->_inventoryButton : nullptr;
  if (hud.Bar && !hud.Bar->PlaceHolder.empty() && hud.Bar->PlaceHolder[0]->ItemUIHand)
    tutorial._itemInToolBar = hud.Bar->PlaceHolder[0]->ItemUIHand->GetButton();
  tutorial._exitInventory = hud.Inventory ? hud.Inventory->_closeInventory : nullptr;
  if (Transform* open = hud.Home->GetTransform().Find("BuildingShopButton"))
    tutorial._shopBuilding = open->GetGameObject().GetComponent<Button>();
  tutorial._shopBuildingGoBack = shop._goBack;
  for (Button* button : {tutorial._inventoryButton, tutorial._itemInToolBar, tutorial._exitInventory, tutorial._shopBuilding,
                         tutorial._shopBuildingGoBack})
    if (button) MakeTarget(button->GetGameObject(), overlay);
}

void BuildEndButtons(Transform& root, TutorialSystem& tutorial) {
  Button& skip = ReadableButton(root, "Skip", "button-gray", "Skip", {1.0f, 1.0f}, {-110, -200}, {160, 70});
  tutorial._skipTutorial = &skip;
  // Over everything, so that a tap anywhere reaches it once it shows.
  Button& exit = UIFactory::CreateButton(root, "ExitTutorial", "white", "");
  exit.GetGameObject().GetComponent<RectTransform>()->Stretch();
  exit.GetGameObject().GetComponent<Image>()->Tint = Color::Clear();
  exit.HighlightedColor = exit.PressedColor = Color::White();
  exit.GetGameObject().SetActive(false);
  tutorial._exitTutorial = &exit;
}

// On desktop the mode key stands for the mode button the tutorial points at.
void ConnectModeKey(KeyboardMouseController& keys, VoxelWorld& world, TutorialSystem& tutorial) {
  world.OnInitialized.Add([&keys, &tutorial] {
    if (InputController* actions = keys.GetInputController())
      actions->Keymap().ModeBuildOrHit().Performed.Add([&tutorial](const InputController::CallbackContext&) {
        tutorial.ModeKeyPressed();
      });
  });
}

}  // namespace

TutorialSystem& BuildTutorialOverlay(const PlayHud& hud, const TouchHud& touch, BuildingShop& shop, PlayerActions& player,
                                     VoxelWorld& world, DataManager& data, KeyboardMouseController& keys, bool desktop) {
  Scene& scene = hud.Home->GetScene();
  GameObject& object = scene.CreateObject("TutorialSystem");
  object.SetActive(false);
  TutorialSystem& tutorial = object.AddComponent<TutorialSystem>();
  tutorial._controls = desktop ? TutorialSystem::Controls::KeyboardMouse : TutorialSystem::Controls::Touch;
  tutorial._player = &player;
  tutorial._world = &world;
  tutorial._dataManager = &data;
  tutorial._input = desktop || !touch.Controller ? static_cast<InputControllerBase*>(&keys) : touch.Controller;
  tutorial._dualTouchController = touch.Controller;
  tutorial._touchJoystick = dynamic_cast<TouchJoystickTutorial*>(touch.Joystick);
  tutorial._transBlock = world.BlockTypes().Find(BuildStepBlock);

  Canvas& canvas = UIFactory::CreateCanvas(scene, "Tutorial", TutorialSortOrder);
  ScaleForReadableText(canvas);
  Transform& root = canvas.GetTransform();
  GameObject& overlayObject = scene.CreateObject("TutorialFade", &root);
  overlayObject.AddComponent<RectTransform>().Stretch();
  HighlightOverlay& overlay = overlayObject.AddComponent<HighlightOverlay>();
  tutorial._tutorialFadeImage = &overlay;

  BuildAreas(root, tutorial, overlay, desktop);
  BuildPrompt(root, tutorial);
  PointAtModeButtons(hud, touch, tutorial, player, overlay, desktop);
  PointAtScreens(hud, shop, tutorial, overlay);
  tutorial._effectGold = &BuildFlyingIcons(root, "EffectGold", "coin");
  tutorial._goldPosition = CounterIcon(hud.GoldText);
  BuildEndButtons(root, tutorial);
  if (desktop) ConnectModeKey(keys, world, tutorial);
  object.SetActive(true);
  return tutorial;
}

}  // namespace Stonemere
