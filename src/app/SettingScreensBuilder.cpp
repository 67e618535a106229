/*
 * Builds three dialogs from code and wires them to the rest of the game in two steps. Build
 * creates each dialog under the manager's "Screens" object, registers it in the manager's screen
 * list and stores its controls straight into the panel's own fields. Connect then needs those
 * panels: it joins them to sounds, saved data, adverts, the key controller and the data manager's
 * rating request. That request arrives later through a callback, which shows the rating dialog at
 * once or waits until some screen is open.
 */
#include "app/SettingScreensBuilder.h"

#include <string>

#include "app/Advertising.h"
#include "app/WorldInterface.h"
#include "data/DataManager.h"
#include "input/KeyboardMouseController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/RatingPanel.h"
#include "ui/SettingPanel.h"
#include "ui/ThankRatingPanel.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 Centre{0.5f, 0.5f}, TopRight{1.0f, 1.0f}, Bottom{0.5f, 0.0f};
const Color StarOff{1.0f, 1.0f, 1.0f, 0.3f};  // a faint outline until picked

// Text is placed by its offset from the panel's centre, so a positive y lies in the upper half.
// Long text may shrink, but not below SmallestTextSize.
Label& PanelLabel(Transform& panel, const char* name, std::string text, float size, Vector2 at, Vector2 box,
                  TextAnchor alignment = TextAnchor::MiddleCenter) {
  Label& label = UIFactory::CreateLabel(panel, name, std::move(text), size, Centre, at, box);
  label.Alignment = alignment;
  label.ShadowColor = Color(0, 0, 0, 0.6f);
  label.MinFontSize = SmallestTextSize;
  return label;
}

// Anchored to the top right corner, so both offsets are negative to bring the button inside the
// panel.
Button& CloseButton(Transform& panel) { return ReadableButton(panel, "Exit", "button-red", "X", TopRight, {-50, -50}, {80, 80}); }

// The order of calls is the order of registration, after whatever the list already holds.
template <typename Screen>
Screen& AddScreen(UIManager& manager, GameObject& object) {
  Screen& screen = object.AddComponent<Screen>();
  manager._prefabUIStack.push_back(&screen);
  return screen;
}

// A switch: a button showing its "On" or its "Off" mark, which the panel swaps.
Button& Switch(Transform& panel, const char* name, float y, GameObject*& on, GameObject*& off) {
  PanelLabel(panel, name, name, 40, {-170, y}, {360, 70}, TextAnchor::MiddleLeft);
  Button& button = UIFactory::CreateButton(panel, std::string(name) + "Switch", "rounded", "", Centre, {200, y}, {200, 80});
  // The button's own image is made clear rather than removed: the marks and their texts ignore the
  // pointer, so this image is what is left to take the press.
  button.GetGameObject().GetComponent<Image>()->Tint = Color::Clear();
  const auto mark = [&](const char* mark, const char* sprite, const char* text) -> GameObject& {
    Image& image = UIFactory::CreateImage(button.GetTransform(), mark, sprite);
    image.Rect().Stretch();
    image.RaycastTarget = false;
    Label& label = UIFactory::CreateLabel(image.GetTransform(), "Text", text, 36);
    label.Rect().Stretch();
    label.Alignment = TextAnchor::MiddleCenter;
    label.RaycastTarget = false;
    return image.GetGameObject();
  };
  // The references are the panel's own fields, so they are filled here. Both marks are left
  // active; showing just one is up to the panel.
  on = &mark("On", "button-green", "On");
  off = &mark("Off", "button-gray", "Off");
  return button;
}

InputField& NameField(Transform& panel, float y) {
  PanelLabel(panel, "Name", "Name", 40, {-170, y}, {360, 70}, TextAnchor::MiddleLeft);
  return UIFactory::CreateInputField(panel, "NameField", "Your name", 34, Centre, {110, y}, {380, 76});
}

SettingPanel& BuildSettingPanel(UIManager& manager, Transform& canvas) {
  // DialogObject fills this pointer while the screen is being made, so it may be dereferenced only
  // after that call.
  Transform* panel = nullptr;
  SettingPanel& settings = AddScreen<SettingPanel>(manager, DialogObject(canvas, "SettingPanel", {860, 820}, panel));
  Transform& p = *panel;
  PanelLabel(p, "Title", "Settings", 60, {0, 330}, {600, 90});
  settings._exit = &CloseButton(p);
  // The switch rows are 110 apart and 80 high, which leaves 30 between them: 200, 90, then -20.
  settings._music = &Switch(p, "Music", 200, settings._turnOnMusic, settings._turnOffMusic);
  settings._sound = &Switch(p, "Sound", 90, settings._turnOnSound, settings._turnOffSound);
  settings._vibration = &Switch(p, "Vibration", -20, settings._turnOnVibration, settings._turnOffVibration);
  settings._textNameInputField = &NameField(p, -140);
  Label& hint = PanelLabel(p, "NameHint", "Up to 18 letters", 28, {110, -215}, {380, 44}, TextAnchor::MiddleLeft);
  hint.Tint = Color(0.8f, 0.85f, 0.95f, 1.0f);
  // The last accepted name, which the input goes back to when a name grows too long; the input
  // itself shows it.
  Label& accepted = PanelLabel(p, "NameText", "", 28, {110, -215}, {380, 44});
  accepted.GetGameObject().SetActive(false);
  settings._nameText = &accepted;
  settings._home = &ReadableButton(p, "Home", "button-blue", "Main Menu", Bottom, {0, 90}, {360, 100});
  return settings;
}

RatingPanel& BuildRatingPanel(UIManager& manager, Transform& canvas) {
  Transform* panel = nullptr;
  RatingPanel& rating = AddScreen<RatingPanel>(manager, DialogObject(canvas, "RatingPanel", {900, 620}, panel));
  Transform& p = *panel;
  PanelLabel(p, "Title", "Enjoying Stonemere?", 54, {0, 220}, {760, 80});
  PanelLabel(p, "Question", "Tap the stars to rate the game", 34, {0, 140}, {760, 60});
  // Addresses of the panel's five fields, lowest star first, so that the loop can fill them by
  // index.
  Button** stars[] = {&rating._starOne, &rating._starTwo, &rating._starThree, &rating._starFour, &rating._starFive};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Star " + std::to_string(i + 1);
    // Centres the row on the middle star: i = 0 gives -300, i = 2 gives 0 and i = 4 gives 300.
    // Stars 130 wide at steps of 150 stay 20 apart.
    Button& star = UIFactory::CreateButton(p, name, "star", "", Centre, {150.0f * float(i - 2), 20}, {130, 130});
    star.GetGameObject().GetComponent<Image>()->Tint = StarOff;
    // The same sprite without the faint tint, stretched over the star and hidden until the star is
    // picked. It ignores the pointer so that a lit star can still be pressed.
    Image& highlight = UIFactory::CreateImage(star.GetTransform(), "Highlight", "star");
    highlight.Rect().Stretch();
    highlight.RaycastTarget = false;
    highlight.GetGameObject().SetActive(false);
    // Added in loop order, so entry i belongs to star i + 1.
    rating._highlightStars.push_back(&highlight.GetGameObject());
    *stars[i] = &star;
  }
  rating._ratingGame = &ReadableButton(p, "Rate", "button-green", "Rate", Bottom, {160, 90}, {280, 100});
  rating._back = &ReadableButton(p, "Back", "button-gray", "Later", Bottom, {-160, 90}, {280, 100});
  return rating;
}

ThankRatingPanel& BuildThankRatingPanel(UIManager& manager, Transform& canvas) {
  Transform* panel = nullptr;
  ThankRatingPanel& thanks = AddScreen<ThankRatingPanel>(manager, DialogObject(canvas, "ThankRatingPanel", {800, 460}, panel));
  Transform& p = *panel;
  PanelLabel(p, "Title", "Thank you!", 60, {0, 130}, {640, 90});
  PanelLabel(p, "Message", "Your rating helps us make the game better.", 34, {0, 30}, {700, 100});
  thanks._exit = &ReadableButton(p, "Exit", "button-green", "OK", Bottom, {0, 80}, {260, 100});
  return thanks;
}

// The home screen comes once the world is up, which may be after the data manager's start-up
// rating request: pushed before it, the request would lie under the home screen, never seen.
Sequence PushOnceHomeIsUp(UIManager& manager, const UIStack& screen) {
  // The condition holds the manager by reference, and the sequence keeps references to manager and
  // screen while it waits, so both must outlive it.
  co_await WaitUntil{[&manager] { return !manager.Stack().empty(); }};
  manager.PushUIToStack(screen.ID());
}

}  // namespace

// The manager must already have a child named "Screens", as the result of the search is used
// unchecked.
SettingScreens SettingScreens::Build(UIManager& manager) {
  Transform& canvas = *manager.GetTransform().Find("Screens");
  SettingScreens screens;
  screens.Manager = &manager;
  screens.Settings = &BuildSettingPanel(manager, canvas);
  screens.Rating = &BuildRatingPanel(manager, canvas);
  screens.Thanks = &BuildThankRatingPanel(manager, canvas);
  // Possible only now that both panels exist.
  screens.Rating->_thankRatingPanel = screens.Thanks;
  return screens;
}

void SettingScreens::Connect(DataManager& data, KeyboardMouseController& keys, AdManager* ads) const {
  // Looks the sound manager up at each click, so one that appears later is still used and a
  // missing one means silence.
  const auto click = [](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  };
  // Each call of Connect adds the handler again, so call it once for a set of panels.
  for (Event<int>* sound : {&Settings->PlayAudio, &Rating->PlayAudio, &Thanks->PlayAudio}) sound->Add(click);
  Settings->Data = Rating->Data = &data;
  // Unlike the click handler, this takes the sound manager once, as it is at this moment.
  Settings->Sounds = SoundManager::Instance();
  // Without adverts both callbacks stay as the panel had them. Otherwise the banner callback keeps
  // the pointer, so the ad manager must outlive its use.
  if (ads) {
    Settings->ShowAdUnit = ScreenAdRequest(*ads);
    Settings->ShowBanner = [ads](bool shown) { shown ? ads->ShowBanner() : ads->HideBanner(); };
  }
  keys._settingPanel = Manager->PushLink(Settings);
  // Copies the two pointers instead of capturing this, so the callback does not depend on the
  // SettingScreens value staying alive; the manager and the panel must.
  data._ratingPanel = [manager = Manager, rating = Rating] {
    if (manager->Stack().empty())
      manager->StartSequence(PushOnceHomeIsUp(*manager, *rating));
    else
      manager->PushUIToStack(rating->ID());
  };
}

}  // namespace Stonemere
