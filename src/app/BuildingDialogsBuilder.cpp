/*
 * Creates the finish, completion and removal dialogs, the map overlay and the play screen's
 * progress bar, then wires them to the running game. Build makes the objects and links them to one
 * another, needing only the interface and the catalog. Connect comes second, once the player, the
 * sites, the keys and the data exist, and fills in the callbacks. From then on the game reaches
 * the screens through those callbacks, and the screens reach the player and the stack the same
 * way. BuildingDialogs holds bare pointers, so a copy of it refers to the same screens.
 */
#include "app/BuildingDialogsBuilder.h"

#include <string>

#include "app/Advertising.h"
#include "app/DialogPreview.h"
#include "app/PlayHud.h"
#include "app/WorldInterface.h"
#include "building/BuildingSites.h"
#include "building/LayerView.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/BuildingProgressBar.h"
#include "ui/MaterialList.h"
#include "ui/CompleteBuilding.h"
#include "ui/FinishBuilding.h"
#include "ui/MiniMap.h"
#include "ui/RemoveBuilding.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 Centre{0.5f, 0.5f}, TopRight{1.0f, 1.0f}, Bottom{0.5f, 0.0f};

// The label is anchored to the middle of its parent, so `at` counts from there, and its font may
// not shrink below SmallestTextSize.
Label& DialogLabel(Transform& parent, const char* name, std::string text, float size, Vector2 at, Vector2 box) {
  Label& label = UIFactory::CreateLabel(parent, name, std::move(text), size, Centre, at, box);
  label.Alignment = TextAnchor::MiddleCenter;
  label.ShadowColor = Color(0, 0, 0, 0.6f);
  label.MinFontSize = SmallestTextSize;
  return label;
}

// These dim the world a little less than the other dialogs do.
constexpr float Shade = 0.45f;

Button& CloseButton(Transform& panel) { return ReadableButton(panel, "Exit", "button-red", "X", TopRight, {-50, -50}, {80, 80}); }

// DialogScreen hands the panel back through the `panel` reference, so it has to run before
// anything is hung on *panel. The title is fixed, so no pointer to it is kept; the text starts
// empty and the dialog gets a pointer to fill it.
FinishBuilding& BuildFinish(Transform& canvas) {
  Transform* panel = nullptr;
  FinishBuilding& dialog = DialogScreen<FinishBuilding>(canvas, "FinishBuilding", {900, 460}, panel, Shade);
  DialogLabel(*panel, "Title", "Finish building", 48, {0, 150}, {600, 70});
  dialog._text = &DialogLabel(*panel, "Text", "", 36, {0, 30}, {760, 130});
  dialog._yes = &ReadableButton(*panel, "Yes", "button-green", "Yes", Centre, {-150, -140}, {240, 90});
  dialog._no = &ReadableButton(*panel, "No", "button-gray", "No", Centre, {150, -140}, {240, 90});
  dialog._exit = &CloseButton(*panel);
  return dialog;
}

// One reward: its picture and its "+n" beside it.
Label& Reward(Transform& panel, const char* name, const char* sprite, float x) {
  // The picture and the number meet without overlapping: the icon covers x - 105 to x - 35 and the
  // label x - 35 to x + 115. For the experience reward at x = -300 that is -405 to -335 and -335
  // to -185, inside the panel's left edge at -500.
  Image& icon = UIFactory::CreateImage(panel, std::string(name) + "Icon", sprite, Centre, {x - 70, -20}, {70, 70});
  icon.PreserveAspect = true;
  Label& label = DialogLabel(panel, name, "", 36, {x + 40, -20}, {150, 60});
  // Replaces the centring from DialogLabel, so short and long numbers both start right beside the
  // picture.
  label.Alignment = TextAnchor::MiddleLeft;
  return label;
}

CompleteBuilding& BuildComplete(Transform& canvas, const BuildingFactory& buildings) {
  Transform* panel = nullptr;
  CompleteBuilding& dialog = DialogScreen<CompleteBuilding>(canvas, "CompleteBuilding", {1000, 520}, panel, Shade);
  DialogLabel(*panel, "Title", "Building complete!", 52, {0, 180}, {700, 80}).Tint = Color(1.0f, 0.86f, 0.3f, 1.0f);
  dialog._houseName = &DialogLabel(*panel, "HouseName", "", 40, {0, 90}, {880, 70});
  dialog._expReward = &Reward(*panel, "ExpReward", "star", -300);
  dialog._goldReward = &Reward(*panel, "GoldReward", "coin", 0);
  dialog._gemReward = &Reward(*panel, "GemReward", "gem", 300);
  Button& ok = ReadableButton(*panel, "Ok", "button-green", "Great!", Centre, {0, -170}, {280, 90});
  // The reference is to the component in the scene, not to a local, so the handler stays valid
  // after this function returns.
  ok.OnClick.Add([&dialog] { dialog.Exit(); });
  dialog._exit = &CloseButton(*panel);
  dialog._buildingFactory = &buildings;
  // The effect hangs on the dialog's root rather than on the panel. At 1200 wide against the
  // panel's 1000 it has room to spread past both sides.
  ParticleEffect& firework = UIFactory::CreateRect(dialog.GetTransform(), "Firework", Centre, {0, 120}, {1200, 500})
                                 .GetGameObject()
                                 .AddComponent<ParticleEffect>();
  firework.Bursts = 6;
  firework.PlayOnEnable = true;
  dialog._firework = &firework;
  return dialog;
}

// Made like BuildFinish, but the question is fixed text, so the dialog is given only its buttons.
RemoveBuilding& BuildRemove(Transform& canvas) {
  Transform* panel = nullptr;
  RemoveBuilding& dialog = DialogScreen<RemoveBuilding>(canvas, "RemoveBuilding", {900, 420}, panel, Shade);
  DialogLabel(*panel, "Title", "Remove building", 48, {0, 130}, {600, 70});
  DialogLabel(*panel, "Text", "Take this building down?", 36, {0, 20}, {760, 110});
  dialog._yesButton = &ReadableButton(*panel, "Yes", "button-red", "Remove", Centre, {-150, -120}, {240, 90});
  dialog._noButton = &ReadableButton(*panel, "No", "button-gray", "Keep", Centre, {150, -120}, {240, 90});
  dialog._exit = &CloseButton(*panel);
  return dialog;
}

// The map fills the screen through the mini-map camera; the overlay only says how to leave.
MiniMap& BuildMiniMap(Transform& canvas) {
  RectTransform& rect = UIFactory::CreateStretched(canvas, "MiniMap");
  // Switched off before the component is added, so the overlay is already hidden when MiniMap
  // arrives on it.
  rect.GetGameObject().SetActive(false);
  MiniMap& map = rect.GetGameObject().AddComponent<MiniMap>();
  Image& plate = UIFactory::CreateImage(rect.GetTransform(), "Plate", "panel-dark", {0.5f, 1.0f}, {0, -80}, {520, 80});
  // The plate only carries text, so it lets the pointer through to whatever lies behind it.
  plate.RaycastTarget = false;
  DialogLabel(plate.GetTransform(), "Title", "Map (M closes)", 36, {}, {480, 60});
  map._exit = &ReadableButton(rect.GetTransform(), "Exit", "button-red", "X", TopRight, {-60, -80}, {80, 80});
  return map;
}

// Above the tool bar: the cells still to fill and the two buttons for the building.
BuildingProgressBar& BuildProgress(UIStack& home) {
  // The bar is a child of the home screen, not of the screens canvas, because it belongs to the
  // play view and is not pushed on the stack. That is also why Build leaves it out of the
  // registered screens.
  RectTransform& rect = UIFactory::CreateRect(home.GetTransform(), "BuildingProgress", Bottom, {0, 210}, {820, 84});
  BuildingProgressBar& bar = rect.GetGameObject().AddComponent<BuildingProgressBar>();
  Image& back = UIFactory::CreateImage(rect.GetTransform(), "Back", "panel-dark");
  back.Rect().Stretch();
  back.RaycastTarget = false;
  // The panel is the very object the component sits on, so hiding it also switches the component's
  // object off. Callers therefore reach the bar through a kept pointer.
  bar._panel = &rect.GetGameObject();
  bar._sliderProgress = &CreateBar(rect.GetTransform(), "Progress", {0.0f, 0.5f}, {200, 0}, {360, 44});
  bar._textProgress = &DialogLabel(bar._sliderProgress->GetTransform(), "Text", "0/0", SmallestTextSize, {}, {340, 40});
  bar._finishBuildingButton = &ReadableButton(rect.GetTransform(), "Finish", "button-green", "Finish", {1.0f, 0.5f},
                                              {-300, 0}, {190, 68});
  // Both buttons are 190 wide and their centres are 200 apart, which leaves a gap of 10. The layer
  // buttons above use the same x positions and width, so move the two pairs together to keep the
  // columns straight.
  bar._removeBuildingButton = &ReadableButton(rect.GetTransform(), "Remove", "button-red", "Remove", {1.0f, 0.5f},
                                              {-100, 0}, {190, 68});
  // Over the bar's left end, growing upwards: the blocks the cells left take against the stock.
  MaterialList& materials = UIFactory::CreateRect(rect.GetTransform(), "Materials", {0.0f, 1.0f}, {210, 84}, {400, 152})
                                .GetGameObject()
                                .AddComponent<MaterialList>();
  materials.FontSize = SmallestTextSize;
  materials.RowHeight = 36;
  // Four rows of 36 take 144 of the 152 units of height; a fifth would not fit.
  materials.MaxRows = 4;
  materials.FromBottom = true;
  materials.BackSprite = "panel-dark";
  materials.Padding = 16;
  bar._materials = &materials;
  // Over the bar's right end: the layer view a layer up and down.
  bar._layerUpButton = &ReadableButton(rect.GetTransform(), "LayerUp", "button-blue", "Layer +", {1.0f, 1.0f},
                                       {-300, 44}, {190, 64});
  bar._layerDownButton = &ReadableButton(rect.GetTransform(), "LayerDown", "button-blue", "Layer -", {1.0f, 1.0f},
                                         {-100, 44}, {190, 64});
  rect.GetGameObject().SetActive(false);
  return bar;
}

}  // namespace

// Without a manager, a "Screens" canvas or a home screen the result comes back with the dialog
// pointers null. Otherwise all five are set together, which lets Connect test Finish alone for the
// whole set.
BuildingDialogs BuildingDialogs::Build(const PlayHud& hud, const BuildingFactory& buildings) {
  BuildingDialogs dialogs;
  dialogs.Manager = hud.Manager;
  Transform* canvas = hud.Manager ? hud.Manager->GetTransform().Find("Screens") : nullptr;
  if (!canvas || !hud.Home) return dialogs;
  dialogs.Finish = &BuildFinish(*canvas);
  dialogs.Complete = &BuildComplete(*canvas, buildings);
  dialogs.Remove = &BuildRemove(*canvas);
  dialogs.Map = &BuildMiniMap(*canvas);
  dialogs.Progress = &BuildProgress(*hud.Home);
  // The bar opens the finish and remove dialogs itself, so it needs the stack and both dialogs,
  // which must have been built by now.
  dialogs.Progress->_uiManager = hud.Manager;
  dialogs.Progress->_finishBuilding = dialogs.Finish;
  dialogs.Progress->_removeBuilding = dialogs.Remove;
  // The play screen's tool bar stays under the map: the player keeps building while looking.
  dialogs.Map->RelatedUI = {hud.Bar};
  // The casts give the braced list one element type; without them the four different pointer types
  // would not deduce.
  for (UIStack* screen : {static_cast<UIStack*>(dialogs.Finish), static_cast<UIStack*>(dialogs.Complete),
                          static_cast<UIStack*>(dialogs.Remove), static_cast<UIStack*>(dialogs.Map)})
    hud.Manager->_prefabUIStack.push_back(screen);
  return dialogs;
}

// Call this once: every call adds another LayerView to the sites and another listener to the sound
// events. The player, data, keys and adverts are captured by address or reference, so they must
// live as long as the callbacks can fire. The hook for the M key ignores the bool it receives and
// decides from the screen on top.
void BuildingDialogs::Connect(PlayerActions& player, BuildingSites& sites, KeyboardMouseController& keys,
                              DataManager& data, AdManager* ads) const {
  if (!Finish || !Manager) return;
  UIManager& manager = *Manager;
  // The sound manager is looked up at the moment of the click, so a missing one means silence and
  // a later one is still found.
  const auto click = [](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  };
  Finish->_playerManager = Remove->_playerManager = Progress->_playerManager = &player;
  Progress->_dataManager = &data;
  // The layer view lives on the building sites' object. The lambda below refers to that component,
  // not to the local name, so it outlives this call. The bar's buttons and the keys share the one
  // step function and so move the same view.
  LayerView& layers = sites.GetGameObject().AddComponent<LayerView>();
  layers._player = &player;
  layers._dataManager = &data;
  Progress->StepLayerView = keys.Player.StepLayerView = [&layers](int direction) { layers.Step(direction); };
  for (Event<int>* sound : {&Finish->PlayAudio, &Remove->PlayAudio, &Progress->PlayAudio}) sound->Add(click);
  if (ads) {
    // These dialogs take one banner callback with a flag: true shows the banner, false hides it.
    // When `ads` is null the advert callbacks stay unset.
    const auto banner = [ads](bool shown) { shown ? ads->ShowBanner() : ads->HideBanner(); };
    Finish->ShowAdUnit = Complete->ShowAdUnit = Remove->ShowAdUnit = ScreenAdRequest(*ads);
    Finish->ShowBanner = Complete->ShowBanner = Remove->ShowBanner = banner;
  }
  // Whoever builds the rating screen sets the data manager's link, possibly after this runs.
  Complete->_ratingPanel = [&data] {
    // The link is read when the dialog asks, not copied now, and while it is empty the request
    // does nothing.
    if (data._ratingPanel) data._ratingPanel();
  };
  // Init comes before the push so that the dialog already holds this building's data when it
  // appears. The pointer is copied into the lambda instead of capturing `this`, because the
  // BuildingDialogs value may be gone by the time a building is completed.
  sites.CompleteBuildingDialog = [dialog = Complete, &manager](int catalogId) {
    dialog->Init(catalogId);
    manager.PushUIToStack(dialog->ID());
  };
  keys.Progress.Show = [bar = Progress](int amount, int total) { bar->SetProgressBuilding(amount, total); };
  keys.Progress.Hide = [bar = Progress] { bar->DeactiveProgressBuilding(); };
  // The mini-map goes on and off the stack with the player's camera; M opens it, and closes it
  // when it is the screen on top.
  player._openMiniMapScreen = manager.PushLink(Map);
  player._goBackScreen = [&manager] { manager.GoBack(); };
  // Closing goes through the player rather than straight to GoBack, so the camera leaves the map
  // view along with the overlay.
  Map->Close = [&player] { player.ToggleMiniMap(false); };
  Map->LeaveMapView = [&player] { player.LeaveMiniMapView(); };
  // The map's input switch is for the touch controls: the keyboard's stays on, or closing the
  // map would leave the player unable to move.
  keys.Player.ToggleMiniMap = [&player, &manager, map = Map](bool) { player.ToggleMiniMap(manager.Top() != map); };
  if (!PreviewOnStart.empty()) AddPreview(player);
}

void BuildingDialogs::AddPreview(PlayerActions& player) const {
  DialogPreview& preview = Manager->GetScene().CreateObject("DialogPreview").AddComponent<DialogPreview>();
  preview.Manager = Manager;
  // The name and the whole struct are copied into the callback, since it runs later, when this
  // object may no longer exist. A name that matches none of the branches opens nothing.
  const std::string name = PreviewOnStart;
  const BuildingDialogs dialogs = *this;
  preview.Open = [name, dialogs, &player] {
    if (name == "complete") {
      // Id 0 stands in for a completed building; as in the real completion path, Init has to come
      // before the push.
      dialogs.Complete->Init(0);
      dialogs.Manager->PushUIToStack(dialogs.Complete->ID());
    } else if (name == "finish") {
      // This and the removal case go through the progress bar, which holds the links to both
      // dialogs, so Connect must have set it up.
      dialogs.Progress->OpenFinishBuilding();
    } else if (name == "remove") {
      dialogs.Progress->OpenRemoveBuilding();
    } else if (name == "map") {
      player.ToggleMiniMap(true);
    } else if (name == "progress") {
      // 12 of 40 cells is 30 percent, so the bar shows partly filled.
      dialogs.Progress->SetProgressBuilding(12, 40);
    }
  };
}

}  // namespace Stonemere
