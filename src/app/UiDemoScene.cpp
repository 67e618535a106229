/*
 * Builds a self-contained scene of a home screen, a shop popup and a settings popup, with a
 * highlight overlay over them. The builders create the screens inactive and hang handlers on their
 * buttons; the handlers ask the UI manager to open a screen by its index or to go back. Those
 * indices are positions in the list that BuildUiDemoScene fills, so the list and the handlers have
 * to agree. Several parts find each other by object name, which makes the names part of the
 * wiring. InitUI runs last, when the list is complete, and opens the home screen.
 */
#include <string>

#include "app/SceneBuilders.h"
#include "app/WorldInterface.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HighlightOverlay.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenManager.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISprites.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

namespace {

// The demo opens its home screen at once, as a menu does, instead of waiting for a world.
class DemoUIManager : public UIManager {
 public:
  DemoUIManager() = default;
  DemoUIManager(const DemoUIManager&) = delete;
  // Needs _prefabUIStack filled beforehand: the screens are registered first, then the one at
  // index 0, the home screen, is pushed.
  void InitUI() override {
    RegisterScreens();
    PushUIToStack(0);
  }
};

// Popups spring open when they become the top screen.
class DemoPopup : public UIStack {
 public:
  // Set by CreateWindow; while it is null the popup opens without the animation.
  RectTransform* Window = nullptr;
  // Earlier tweens are stopped first, so that a popup reopened in mid-spring is not scaled by two
  // at once. The window then starts at 0.6 of its size and reaches full size in a quarter of a
  // second, with OutBack carrying it slightly past before it settles.
  void OnChangeEnable() override {
    TweenManager* tweens = TweensOf(*this);
    if (!Window || !tweens) return;
    tweens->StopTweens(Window);
    Window->LocalScale = {0.6f, 0.6f, 1.0f};
    tweens->Scale(*Window, {1, 1, 1}, 0.25f).SetEase(Ease::OutBack);
  }
};

// The popup flag decides the component's real type: DemoPopup with a dimming sheet, or a plain
// UIStack. The object is made inactive before the component is added, so a screen stays out of
// sight while it is being built.
UIStack& CreateScreen(Transform& canvas, const char* name, bool popup) {
  RectTransform& rect = UIFactory::CreateStretched(canvas, name);
  GameObject& object = rect.GetGameObject();
  object.SetActive(false);
  if (!popup) return object.AddComponent<UIStack>();
  // A dimming sheet behind the popup keeps presses off the screen below.
  Image& sheet = object.AddComponent<Image>();
  sheet.Tint = Color(0.02f, 0.04f, 0.08f, 0.55f);
  return object.AddComponent<DemoPopup>();
}

// The screen must come from CreateScreen with popup true, since the cast to DemoPopup below is
// unchecked. Only the window is registered for the spring, not the whole screen, so the dimming
// sheet keeps covering everything while the window grows.
Image& CreateWindow(UIStack& screen, const char* title, Vector2 size) {
  Image& window = UIFactory::CreateImage(screen.GetTransform(), "Window", "panel", {0.5f, 0.5f}, {0, -20}, size);
  Image& ribbon = UIFactory::CreateImage(window.GetTransform(), "Ribbon", "button-orange", {0.5f, 1.0f}, {0, 0}, {520, 96});
  ribbon.RaycastTarget = false;
  Label& heading = UIFactory::CreateLabel(ribbon.GetTransform(), "Title", title, 46, {0.5f, 0.5f}, {0, 6}, {500, 80});
  heading.ShadowColor = Color(0, 0, 0, 0.4f);
  static_cast<DemoPopup&>(screen).Window = &window.Rect();
  return window;
}

// Closing goes through the manager instead of hiding the window directly, so its stack stays the
// record of what is open. The cross ignores presses, leaving them to the button under it.
Button& CreateCloseButton(Transform& window, UIManager& manager) {
  Button& close = UIFactory::CreateButton(window, "Close", "button-red", "", {1.0f, 1.0f}, {-20, -20}, {90, 90});
  UIFactory::CreateImage(close.GetTransform(), "Cross", "cross", {0.5f, 0.5f}, {0, 4}, {56, 56}).RaycastTarget = false;
  close.OnClick.AddPersistent([&manager] { manager.GoBack(); });
  return close;
}

// The object's name is built from the icon, so "coin" gives "coinCounter". BuildHome looks up
// "coinCounter/Icon" to aim its coins, so these names and that path have to change together.
void CreateCounter(Transform& bar, const char* icon, const char* value, float x) {
  Image& back = UIFactory::CreateImage(bar, std::string(icon) + "Counter", "rounded", {0.0f, 0.5f}, {x, 0}, {250, 70});
  back.Tint = Color(0, 0, 0, 0.35f);
  UIFactory::CreateImage(back.GetTransform(), "Icon", icon, {0.0f, 0.5f}, {34, 0}, {64, 64});
  Label& text = UIFactory::CreateLabel(back.GetTransform(), "Value", value, 38, {0.0f, 0.5f}, {150, 0}, {160, 60});
  text.Alignment = TextAnchor::MiddleLeft;
}

// Returns the screen and passes the particle effect back through `fireworks`. The bar's counters
// have to exist before the Celebrate handler is set up, because it needs the coin counter's icon
// as its goal.
UIStack& BuildHome(Transform& canvas, UIManager& manager, ParticleEffect*& fireworks) {
  UIStack& home = CreateScreen(canvas, "Home", false);
  home.TrackingFromUIStack = FROM::_play_screen;
  Transform& root = home.GetTransform();

  // Along the top edge; what does not fit a narrow screen goes to the next row.
  RectTransform& bar = UIFactory::CreateRect(root, "TopBar", {0.5f, 1.0f}, {0, -20}, {-80, 110});
  // Anchored to both sides, the bar is as wide as its parent plus the SizeDelta of -80: 1840 on a
  // parent 1920 wide, a margin of 40 at each end.
  bar.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  // With the pivot on the top edge, extra height for a second row extends the bar downward and not
  // off the screen.
  bar.Pivot = {0.5f, 1.0f};
  FlowLayout& flow = bar.GetGameObject().AddComponent<FlowLayout>();
  flow.Spacing = {20, 16};
  flow.SpreadRows = true;
  flow.FitContent = true;
  CreateCounter(bar.GetTransform(), "coin", "12 500", 145);
  CreateCounter(bar.GetTransform(), "gem", "340", 425);
  Label& title = UIFactory::CreateLabel(bar.GetTransform(), "Title", "Stonemere", 64, {0.5f, 0.5f}, {0, 0}, {360, 100});
  title.ShadowColor = Color(0.05f, 0.1f, 0.2f, 0.5f);
  title.ShadowOffset = {3, -3};

  Image& level = UIFactory::CreateImage(bar.GetTransform(), "Level", "panel-dark", {1.0f, 0.5f}, {-250, 0}, {460, 90});
  UIFactory::CreateImage(level.GetTransform(), "Star", "star", {0.0f, 0.5f}, {45, 0}, {62, 62});
  UIFactory::CreateLabel(level.GetTransform(), "Text", "Level 7", 32, {0.0f, 0.5f}, {150, 14}, {150, 40});
  Image& track = UIFactory::CreateImage(level.GetTransform(), "Progress", "slider-track", {0.0f, 0.5f}, {270, -18},
                                        {330, 24});
  Image& fill = UIFactory::CreateImage(track.GetTransform(), "Fill", "slider-fill");
  Slider& progress = track.GetGameObject().AddComponent<Slider>();
  progress.FillRect = &fill.Rect();
  progress.SetInteractable(false);
  // The slider only displays progress, so it is not interactable; giving the disabled state the
  // normal white keeps it from looking greyed out.
  progress.NormalColor = progress.DisabledColor = Color::White();
  progress.SetValue(0.62f);

  // The play screen's buttons along the bottom, spread across it.
  RectTransform& row = UIFactory::CreateRect(root, "Buttons", {0.5f, 0.0f}, {0, 55}, {-80, 130});
  row.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  // Pivot at the bottom, the reverse of the top bar: more rows push the buttons up, away from the
  // screen's edge.
  row.Pivot = {0.5f, 0.0f};
  FlowLayout& buttonRow = row.GetGameObject().AddComponent<FlowLayout>();
  buttonRow.Spacing = {20, 20};
  buttonRow.SpreadRows = true;
  buttonRow.FitContent = true;
  struct Entry {
    const char* Name;
    const char* Sprite;
    const char* Text;
  };
  // The order matters, as the handlers below pick the buttons by index: 0 shop, 1 settings, 2
  // celebrate. The tutorial overlay also finds the first one by its name, "ShopButton".
  const Entry entries[] = {{"ShopButton", "button-green", "Building Shop"},
                           {"SettingsButton", "button-blue", "Settings"},
                           {"CelebrateButton", "button-orange", "Celebrate"}};
  Button* buttons[3] = {};
  for (int i = 0; i < 3; ++i)
    buttons[i] = &UIFactory::CreateButton(row.GetTransform(), entries[i].Name, entries[i].Sprite, entries[i].Text,
                                          {0.5f, 0.0f}, {}, {320, 130});
  // The numbers are places in the list set by BuildUiDemoScene: 0 home, 1 shop, 2 settings.
  buttons[0]->OnClick.AddPersistent([&manager] { manager.PushUIToStack(1); });
  buttons[1]->OnClick.AddPersistent([&manager] { manager.PushUIToStack(2); });

  Image& hint = UIFactory::CreateImage(root, "Hint", "panel-dark", {0.0f, 0.5f}, {260, 60}, {440, 260});
  Label& hintText = UIFactory::CreateLabel(hint.GetTransform(), "Text",
                                           "Tap a button below.\nTap Celebrate for fireworks and flying coins.", 30,
                                           {0.5f, 0.5f}, {}, {390, 220});
  hintText.Tint = Color(0.92f, 0.95f, 1.0f, 1.0f);
  Image& arrow = UIFactory::CreateImage(root, "Arrow", "arrow", {0.0f, 0.5f}, {260, -120}, {90, 90});
  arrow.Rect().LocalRotation = -90.0f;

  RectTransform& sparks = UIFactory::CreateRect(root, "Fireworks", {0.5f, 0.6f}, {0, 0}, {900, 300});
  fireworks = &sparks.GetGameObject().AddComponent<ParticleEffect>();
  fireworks->Bursts = 4;

  // Coins that fly to the gold counter.
  RectTransform& coins = UIFactory::CreateRect(root, "CoinFlight", {0.5f, 0.5f}, {}, {10, 10});
  for (int i = 0; i < 8; ++i) {
    Image& coin = UIFactory::CreateImage(coins.GetTransform(), "Coin", "coin", {0.5f, 0.5f}, {}, {70, 70});
    coin.RaycastTarget = false;
    // Scaled to nothing, the coins exist from the start but are not seen until the first press of
    // Celebrate.
    coin.Rect().LocalScale = {0, 0, 1};
  }
  RectTransform* goldIcon = &bar.GetTransform().Find("coinCounter/Icon")->GetGameObject().GetComponent<Image>()->Rect();
  // A copy of the pointer for the handler. `fireworks` refers to a local variable of
  // BuildUiDemoScene, which is gone by the time a button is pressed.
  ParticleEffect* effect = fireworks;
  RectTransform* coinsRect = &coins;
  buttons[2]->OnClick.AddPersistent([effect, coinsRect, goldIcon] {
    effect->Play();
    TweenManager* tweens = TweensOf(*coinsRect);
    if (!tweens) return;
    int i = 0;
    for (Transform* child : coinsRect->GetTransform().Children()) {
      auto* coin = child->GetGameObject().GetComponent<RectTransform>();
      const float delay = 0.1f * float(i);
      // A second press during the flight starts the coin over; without this the old tweens would
      // go on pulling it along.
      tweens->StopTweens(coin);
      // Arithmetic in place of random numbers, so the scatter is the same each time. Coin 5 starts
      // at x = -80 + 115 = 35 and y = 185 % 160 - 80 = -55, turned by 235 degrees.
      coin->SetLocalPosition({-80.0f + 23.0f * float(i), float((i * 37) % 160) - 80.0f});
      coin->LocalRotation = float((i * 47) % 360);
      // The delays chain the steps. Coin 3 waits 0.3 s, grows until 0.6, flies from 0.8 to 1.6
      // while it straightens, and shrinks from 1.6 to 1.9, just as it arrives. The last coin, 7,
      // is done after 0.7 + 1.3 + 0.3 = 2.3 s.
      tweens->Scale(*coin, {1, 1, 1}, 0.3f).SetDelay(delay).SetEase(Ease::OutBack);
      // The icon's position is read at the press and not when the screen is built, since the
      // layout may have moved the counter in between.
      tweens->Move(*coin, goldIcon->WorldPosition(), 0.8f).SetDelay(delay + 0.5f).SetEase(Ease::InBack);
      tweens->Rotate(*coin, 0.0f, 0.5f).SetDelay(delay + 0.5f);
      tweens->Scale(*coin, {0, 0, 0}, 0.3f).SetDelay(delay + 1.3f).SetEase(Ease::OutBack);
      ++i;
    }
  });
  return home;
}

// Fills a scrolling grid with eight sample cards. The view is fixed in size and masks what lies
// outside it; the content inside is taller and is what the ScrollRect moves.
UIStack& BuildShop(Transform& canvas, UIManager& manager) {
  UIStack& shop = CreateScreen(canvas, "BuildingShop", true);
  shop.TrackingFromUIStack = FROM::_building_shop;
  // Narrow enough for a phone held upright: three cards a row.
  Image& window = CreateWindow(shop, "Building Shop", {1060, 860});
  CreateCloseButton(window.GetTransform(), manager);

  Image& view = UIFactory::CreateImage(window.GetTransform(), "Scroll", "panel-dark", {0.5f, 0.5f}, {0, -30}, {1000, 680});
  view.GetGameObject().AddComponent<RectMask>();
  RectTransform& content = UIFactory::CreateRect(view.GetTransform(), "Content");
  // Stretched across the view and hung from its top edge, so the content's height extends downward
  // and the first row is what shows at the start.
  content.SetAnchors({0, 1}, {1, 1});
  content.Pivot = {0.5f, 1.0f};
  content.SizeDelta = {0, 0};
  auto& grid = content.GetGameObject().AddComponent<GridLayout>();
  // Three cards need 3 * 300 + 2 * 20 + 2 * 24 = 988 units of the view's 1000. Wider cells or
  // spacing would leave room for only two.
  grid.CellSize = {300, 400};
  grid.Spacing = {20, 24};
  grid.PaddingLeft = grid.PaddingTop = grid.PaddingBottom = 24;
  grid.PaddingRight = 24;
  // Eight cards make three rows, 3 * 400 + 2 * 24 + 2 * 24 = 1296 units high against a view of
  // 680, so the content has to take the grid's height for the lower rows to be within reach of
  // scrolling.
  grid.FitContent = true;
  grid.CenterHorizontally = true;
  auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
  scroll.Content = &content;

  const char* names[] = {"Cottage", "Windmill", "Watchtower", "Chapel", "Market", "Harbour", "Castle", "Lighthouse"};
  for (int i = 0; i < 8; ++i) {
    Image& card = UIFactory::CreateImage(content.GetTransform(), names[i], "card");
    Label& name = UIFactory::CreateLabel(card.GetTransform(), "Name", names[i], 36, {0.5f, 1.0f}, {0, -44}, {290, 56});
    name.Tint = Color(0.25f, 0.18f, 0.1f, 1.0f);
    Image& picture = UIFactory::CreateImage(card.GetTransform(), "Picture", "rounded", {0.5f, 0.55f}, {}, {220, 150});
    // Red repeats after three cards and blue after four, so the pair would first repeat after
    // twelve and the eight cards all differ. Card 5 gets red 0.65 and blue 0.84.
    picture.Tint = Color(0.55f + 0.05f * float(i % 3), 0.72f, 0.9f - 0.06f * float(i % 4), 1.0f);
    picture.RaycastTarget = false;
    // Cards 0 to 4 can be built, for 400 up to 2000; cards 5 to 7 show a lock and the levels 13 to
    // 15 on a button that cannot be pressed.
    const bool locked = i >= 5;
    if (locked) {
      UIFactory::CreateImage(picture.GetTransform(), "Lock", "lock", {0.5f, 0.5f}, {}, {90, 90}).RaycastTarget = false;
      Button& level = UIFactory::CreateButton(card.GetTransform(), "Locked", "button-gray", "Level " + std::to_string(8 + i),
                                              {0.5f, 0.0f}, {0, 70}, {270, 100});
      level.SetInteractable(false);
    } else {
      const std::string price = std::to_string(400 * (i + 1));
      Button& build = UIFactory::CreateButton(card.GetTransform(), "Build", "button-green", "Build Now\n" + price,
                                              {0.5f, 0.0f}, {0, 70}, {270, 110});
      // A press only writes to the log; no gold is taken. The handler owns its copy of the name.
      build.OnClick.Add([name = std::string(names[i])] { Log::Info("Build pressed: " + name); });
      if (i == 0) {
        UIFactory::CreateImage(card.GetTransform(), "Owned", "check", {1.0f, 1.0f}, {-40, -40}, {56, 56});
      }
    }
  }
  return shop;
}

// Lays the rows out by hand: labels hang from the window's top left corner and controls from its
// top right, matched by equal y offsets. Moving a row means changing both.
UIStack& BuildSettings(Transform& canvas, UIManager& manager) {
  UIStack& settings = CreateScreen(canvas, "Settings", true);
  Image& window = CreateWindow(settings, "Settings", {900, 800});
  Transform& w = window.GetTransform();
  CreateCloseButton(w, manager);

  // The text also serves as the label's object name.
  auto row = [&](const char* text, float y) {
    Label& label = UIFactory::CreateLabel(w, text, text, 36, {0.0f, 1.0f}, {250, y}, {360, 60});
    label.Alignment = TextAnchor::MiddleLeft;
  };
  row("Music", -170);
  row("Sound", -270);
  row("Volume", -370);
  row("Name", -470);
  for (int i = 0; i < 2; ++i) {
    // Steps of 100 put the two boxes at -170 and -270, level with the Music and Sound labels.
    Image& box = UIFactory::CreateImage(w, i == 0 ? "MusicToggle" : "SoundToggle", "toggle-box", {1.0f, 1.0f},
                                        {-160, -170.0f - 100.0f * float(i)}, {70, 70});
    Image& check = UIFactory::CreateImage(box.GetTransform(), "Check", "check", {0.5f, 0.5f}, {}, {60, 60});
    check.RaycastTarget = false;
    Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
    toggle.Checkmark = &check.GetGameObject();
    // Sets the starting state, music on and sound off, without raising the change event.
    toggle.SetIsOnWithoutNotify(i == 0);
  }
  Image& track = UIFactory::CreateImage(w, "Volume", "slider-track", {1.0f, 1.0f}, {-300, -370}, {380, 30});
  Image& fill = UIFactory::CreateImage(track.GetTransform(), "Fill", "slider-fill");
  fill.RaycastTarget = false;
  Image& knob = UIFactory::CreateImage(track.GetTransform(), "Handle", "slider-knob", {0.5f, 0.5f}, {}, {54, 54});
  knob.RaycastTarget = false;
  // The slider sits on the track, while fill and knob ignore presses, so a drag begun on the knob
  // reaches it too.
  Slider& volume = track.GetGameObject().AddComponent<Slider>();
  volume.FillRect = &fill.Rect();
  volume.HandleRect = &knob.Rect();
  volume.TargetGraphic = &knob;
  volume.SetValueWithoutNotify(0.7f);

  InputField& input = UIFactory::CreateInputField(w, "NameField", "Your name", 32, {1.0f, 1.0f}, {-300, -470}, {380, 70});
  // Names are short; the screen keeps them to 16 bytes.
  input.OnValueChanged.Add([&input](const std::string& t) {
    // The shortened text is set without notifying, or the change would call this handler again. A
    // name of 17 bytes loses its last one; up to 16 stay as typed.
    if (t.size() > 16) input.SetTextWithoutNotify(t.substr(0, 16));
  });

  Button& home = UIFactory::CreateButton(w, "Home", "button-blue", "Back to Village", {0.5f, 0.0f}, {-200, 100}, {360, 120});
  home.OnClick.AddPersistent([&manager] { manager.GoHome(); });
  Button& tutorial = UIFactory::CreateButton(w, "Tutorial", "button-orange", "Show Tutorial", {0.5f, 0.0f}, {200, 100},
                                             {360, 120});
  tutorial.OnClick.AddPersistent([&manager] {
    // Home comes first, because the button the overlay points at is on that screen.
    manager.GoHome();
    // Looked up at the press, since the overlay is created only after this screen. It is inactive
    // until shown, so the search has to cover inactive objects too.
    GameObject* overlay = manager.GetScene().Find("TutorialOverlay", true);
    if (!overlay) return;
    overlay->SetActive(true);
    auto* fade = overlay->GetComponent<HighlightOverlay>();
    // Moves the overlay's smoothness from 0 to 40 in 0.6 s. Without a tween manager the overlay
    // still shows, with the smoothness it has.
    if (TweenManager* tweens = TweensOf(manager)) tweens->Float(0.0f, 40.0f, 0.6f, [fade](float v) { fade->Smoothness = v; }, fade);
  });
  return settings;
}

// Needs the finished home screen, where it finds the shop button by path. That button gets a
// second handler which hides the overlay, beside the one that opens the shop, so a single press
// does both.
void BuildTutorialOverlay(Scene& scene, Transform& canvas, UIStack& home) {
  GameObject& overlayObject = scene.CreateObject("TutorialOverlay", &canvas);
  overlayObject.AddComponent<RectTransform>().Stretch();
  auto& overlay = overlayObject.AddComponent<HighlightOverlay>();
  Label& prompt = UIFactory::CreateLabel(overlayObject.GetTransform(), "Prompt", "Tap the button to open the building shop!",
                                         44, {0.5f, 0.5f}, {0, 40}, {1200, 120});
  prompt.ShadowColor = Color(0, 0, 0, 0.6f);
  GameObject& shopButton = home.GetTransform().Find("Buttons/ShopButton")->GetGameObject();
  auto& target = shopButton.AddComponent<HighlightTarget>();
  target.Overlay = &overlay;
  target.FitToTarget();
  // The tutorial's tap handler: leave the overlay once the highlighted button is used.
  shopButton.GetComponent<Button>()->OnClick.Add([&overlayObject] { overlayObject.SetActive(false); });
  // Hidden until Show Tutorial in the settings activates it.
  overlayObject.SetActive(false);
}

}  // namespace

// A home screen and two popups made of every interface widget, to look at and to drive by hand.
void BuildUiDemoScene(Scene& scene) {
  Camera& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
  camera.SkyTop = {0.30f, 0.52f, 0.86f, 1.0f};
  camera.SkyHorizon = {0.72f, 0.84f, 0.95f, 1.0f};
  Canvas& canvas = UIFactory::CreateCanvas(scene, "Canvas");
  ScaleForReadableText(canvas);
  auto& manager = canvas.GetGameObject().AddComponent<DemoUIManager>();
  Transform& root = canvas.GetTransform();

  ParticleEffect* fireworks = nullptr;
  UIStack& home = BuildHome(root, manager, fireworks);
  UIStack& shop = BuildShop(root, manager);
  UIStack& settings = BuildSettings(root, manager);
  // The order defines the indices used by PushUIToStack; a new screen belongs at the end, or the
  // numbers in the handlers must change.
  manager._prefabUIStack = {&home, &shop, &settings};
  BuildTutorialOverlay(scene, root, home);

  Label& fps = UIFactory::CreateLabel(root, "FPS", "", 30, {0.0f, 1.0f}, {70, -150}, {120, 40});
  fps.Alignment = TextAnchor::MiddleLeft;
  fps.ShadowColor = Color(0, 0, 0, 0.6f);
  manager._fpsText = &fps;
  // Has to follow the list above, as it registers those screens and opens the first.
  manager.InitUI();
}

}  // namespace Stonemere
