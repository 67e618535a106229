/*
 * Checks how UIManager keeps a stack of screens, which notifications the screens get and in what
 * order, and how it drives the frame counter, the cursor and the initialization panel. The screens
 * write each notification into one shared journal, so a test can compare the whole sequence.
 * InitUI has to come after the screens are listed in _prefabUIStack, and the home screen appears
 * only two seconds later, which is why many tests call Started first. A second fixture adds the
 * world, input and label that the frame counter needs.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldInputBase.h"
#include "support/UITest.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {
namespace {

using Testing::UITest;
using ::testing::ElementsAre;

// Notes each notification together with whether the screen was active at that moment.
class RecordingScreen : public UIStack {
 public:
  // Has to be set before the first notification, since Note writes through it without a test.
  std::vector<std::string>* Journal = nullptr;
  std::function<void()> OnDisableHook;
  void OnChangeEnable() override { Note("enable"); }
  void OnChangeDisable() override {
    // Noted before the hook runs, so whatever a push inside the hook causes comes later in the
    // journal.
    Note("disable");
    if (OnDisableHook) OnDisableHook();
  }

 private:
  void Note(const char* what) {
    Journal->push_back(GetGameObject().Name() + " " + what + (GetGameObject().ActiveSelf() ? " (shown)" : " (hidden)"));
  }
};

class UIManagerTest : public UITest {
 protected:
  UIManagerTest() {
    manager = &Create("UIManager").AddComponent<UIManager>();
    // A screen's id is its place in this list: Home 0, A 1, B 2, R 3 and ToolBar 4. The tests use
    // these numbers directly.
    for (const char* name : {"Home", "A", "B", "R", "ToolBar"}) {
      GameObject& object = Create(name);
      object.SetActive(false);
      auto& screen = object.AddComponent<RecordingScreen>();
      screen.Journal = &journal;
      screens.push_back(&screen);
      manager->_prefabUIStack.push_back(&screen);
    }
    manager->InitUI();
  }
  RecordingScreen& Screen(int id) { return *screens[std::size_t(id)]; }
  bool Shown(int id) { return Screen(id).GetGameObject().ActiveSelf(); }
  // Past the start-up wait: home on top, journal cleared.
  void Started() {
    RunFor(2.1);
    journal.clear();
  }

  UIManager* manager = nullptr;
  std::vector<RecordingScreen*> screens;
  std::vector<std::string> journal;
};

TEST_F(UIManagerTest, InitRegistersScreensAndShowsHomeAfterTwoSeconds) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Screen(i).ID(), i);
    EXPECT_EQ(Screen(i).Manager(), manager);
  }
  RunFor(1.9);
  EXPECT_TRUE(manager->Stack().empty());
  // A screen pushed during the wait ends up under the home screen.
  manager->PushUIToStack(1);
  RunFor(0.2);
  EXPECT_EQ(manager->Top(), &Screen(0));
  ASSERT_EQ(manager->Stack().size(), 2u);
  EXPECT_EQ(manager->Stack()[0], &Screen(1));
  // The home screen was pushed on top when the wait ended, at 2 s, and that push hid A like any
  // other.
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(0));
}

TEST_F(UIManagerTest, PushThenPopNotifiesInOrder) {
  Started();
  manager->PushUIToStack(1);
  manager->PushUIToStack(2);
  UIStack* removed = manager->PopUIToStack();
  EXPECT_EQ(removed, &Screen(2));
  // A push tells the covered screen while it is still shown, and a pop hides the removed screen
  // before telling it. So disable reads (shown) for Home and A but (hidden) for B.
  EXPECT_THAT(journal, ElementsAre("Home disable (shown)", "A enable (shown)", "A disable (shown)", "B enable (shown)",
                                   "B disable (hidden)", "A enable (shown)"));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_FALSE(Shown(0));
}

TEST_F(UIManagerTest, PushingTheTopAgainStacksItTwice) {
  Started();
  manager->PushUIToStack(1);
  journal.clear();
  manager->PushUIToStack(1);
  EXPECT_THAT(journal, ElementsAre("A disable (shown)", "A enable (shown)"));
  EXPECT_EQ(manager->Stack().size(), 3u);
  // This takes off one of two entries for the same screen, so A must be visible again afterwards
  // although the pop hides what it removes.
  manager->PopUIToStack();
  EXPECT_EQ(manager->Top(), &Screen(1));
  EXPECT_TRUE(Shown(1));
}

TEST_F(UIManagerTest, PopWhoseDisablePushesLeavesThePushedScreenOnTop) {
  Started();
  manager->PushUIToStack(1);
  Screen(1).OnDisableHook = [this] {
    Screen(1).OnDisableHook = nullptr;
    manager->PushUIToStack(3);
  };
  journal.clear();
  // A is off the stack before it is told, so the push from its hook lands on Home. The pop then
  // enables whatever is on top by now, which is R and not Home.
  manager->PopUIToStack();
  EXPECT_EQ(manager->Top(), &Screen(3));
  EXPECT_TRUE(Shown(3));
  EXPECT_FALSE(Shown(0));
  // R is enabled twice; home, under it, only hears the disable from R's push.
  EXPECT_THAT(journal, ElementsAre("A disable (hidden)", "Home disable (hidden)", "R enable (shown)", "R enable (shown)"));
}

TEST_F(UIManagerTest, GoHomeWithOneAndWithThreeScreens) {
  Started();
  manager->GoHome();
  // Even alone on the stack, Home is closed and opened again, so it hears both notifications.
  EXPECT_THAT(journal, ElementsAre("Home disable (hidden)", "Home enable (shown)"));
  EXPECT_EQ(manager->Stack().size(), 1u);

  manager->PushUIToStack(1);
  manager->PushUIToStack(2);
  journal.clear();
  manager->GoHome();
  // A hears nothing here: it was told when B covered it and has been hidden since.
  EXPECT_THAT(journal, ElementsAre("B disable (hidden)", "Home enable (shown)"));
  EXPECT_EQ(manager->Stack().size(), 1u);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(2));
}

TEST_F(UIManagerTest, GoHomeRemovesAScreenTheClosingTopPushes) {
  Started();
  manager->PushUIToStack(1);
  manager->PushUIToStack(2);
  // B closing opens R (a completion dialog asking for a rating), which itself opens A once.
  Screen(2).OnDisableHook = [this] { manager->PushUIToStack(3); };
  Screen(3).OnDisableHook = [this] {
    Screen(3).OnDisableHook = nullptr;
    manager->PushUIToStack(1);
  };
  // The closing runs in a chain: B's disable pushes R, R's disable pushes A, and the stack must
  // still come down to Home alone. A single pass over the screens present at the start would leave
  // the late ones behind.
  manager->GoHome();
  ASSERT_EQ(manager->Stack().size(), 1u);
  EXPECT_EQ(manager->Top(), &Screen(0));
  for (int id : {1, 2, 3}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(0));
  // Every screen that was shown heard it was closed, once hidden.
  EXPECT_THAT(journal, ::testing::IsSupersetOf({"R disable (hidden)", "A disable (hidden)"}));
  EXPECT_EQ(journal.back(), "Home enable (shown)");
}

TEST_F(UIManagerTest, CompanionsAreShownAndHiddenWithTheirScreen) {
  Screen(0).RelatedUI = {&Screen(4)};
  Started();
  EXPECT_TRUE(Shown(4));
  manager->PushUIToStack(1);
  EXPECT_FALSE(Shown(4));
  manager->GoBack();
  EXPECT_TRUE(Shown(4));
  // A screen that lists the same companion keeps it up.
  Screen(2).RelatedUI = {&Screen(4)};
  manager->PushUIToStack(2);
  EXPECT_TRUE(Shown(4));
}

TEST_F(UIManagerTest, UnregisteredIdsAndEmptyStackAreLoggedAndChangeNothing) {
  LogCapture log;
  // Home is not on the stack before the start-up wait ends, so the pop and GoHome each log one
  // error.
  EXPECT_EQ(manager->PopUIToStack(), nullptr);
  manager->GoHome();
  EXPECT_EQ(log.Count(LogLevel::Error, "Not have UI in stack"), 2);
  Started();
  // Five screens are registered, so 5 is the first id past the end and -1 lies before the start.
  manager->PushUIToStack(5);
  manager->PushUIToStack(-1);
  EXPECT_EQ(log.Count(LogLevel::Error, "UI not been registered"), 2);
  EXPECT_EQ(manager->Stack().size(), 1u);
  EXPECT_TRUE(journal.empty());
  // A peek checks the id but returns the top either way.
  EXPECT_EQ(manager->PeekUIToStack(9), &Screen(0));
  EXPECT_EQ(manager->PeekUIToStack(2), &Screen(0));
  // The third error comes from the peek with 9; the one with 2 is a registered id and logs
  // nothing, though that screen is not on the stack.
  EXPECT_EQ(log.Count(LogLevel::Error, "UI not been registered"), 3);
  // Popping the last screen leaves nothing shown; the next push works.
  manager->PopUIToStack();
  EXPECT_TRUE(manager->Stack().empty());
  EXPECT_FALSE(Shown(0));
  manager->PushUIToStack(2);
  EXPECT_TRUE(Shown(2));
}

TEST_F(UIManagerTest, TrackingOriginsOfTopAndPrevious) {
  Screen(0).TrackingFromUIStack = FROM::_play_screen;
  Screen(1).TrackingFromUIStack = FROM::_building_shop;
  EXPECT_EQ(manager->GetTrackingFromUIStack(), FROM::NONE);
  Started();
  EXPECT_EQ(manager->GetTrackingFromUIStack(), FROM::_play_screen);
  EXPECT_EQ(manager->GetTrackingFromUIStackPrevious(), FROM::NONE);  // one screen: no origin
  manager->PushUIToStack(1);
  manager->PushUIToStack(2);
  // B, now on top, has no origin set, so the answer is NONE; the previous one comes from A beneath
  // it.
  EXPECT_EQ(manager->GetTrackingFromUIStack(), FROM::NONE);
  EXPECT_EQ(manager->GetTrackingFromUIStackPrevious(), FROM::_building_shop);
}

// A world that the scene cannot copy (its chunks are owned).
class World final : public VoxelWorld {
 public:
  World() = default;
  World(const World&) = delete;
};

class FrameCounterTest : public UITest {
 protected:
  FrameCounterTest() {
    GameObject& object = Create("UIManager");
    manager = &object.AddComponent<UIManager>();
    Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
    label = &UIFactory::CreateLabel(canvas.GetTransform(), "Fps", "", 30);
    manager->_fpsText = label;
    World& world = Create("World").AddComponent<World>();
    world.PcInputController = &Create("Input").AddComponent<WorldInputBase>();
    manager->Environment = &world;
    GameObject& home = Create("Home");
    manager->_prefabUIStack.push_back(&home.AddComponent<UIStack>());
    manager->InitUI();
  }
  UIManager* manager = nullptr;
  Label* label = nullptr;
};

TEST_F(FrameCounterTest, FreeingTheCursorStopsThePlayerOnceTheWorldIsUp) {
  struct Player : Component {};
  Component& player = Create("Player").AddComponent<Player>();
  manager->Environment->RegisterCharacterController(&player);
  manager->EnableCursor(true);
  EXPECT_TRUE(player.Enabled());  // the world has not initialised yet
  manager->Environment->initialized = true;
  // The same call as before now takes effect, as the world counts as initialised; freeing the
  // cursor disables the registered controller and taking it back enables it again.
  manager->EnableCursor(true);
  EXPECT_FALSE(player.Enabled());
  manager->EnableCursor(false);
  EXPECT_TRUE(player.Enabled());
}

TEST_F(FrameCounterTest, ReadsTheRateOfEachHalfSecondWindow) {
  RunFor(2.0, 1.0 / 60.0);
  // The first window after the start-up wait reads low on purpose.
  RunFor(0.5, 1.0 / 60.0);
  EXPECT_LT(std::stoi(label->Text), 30);
  EXPECT_EQ(label->Tint, Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
  RunFor(0.5, 1.0 / 60.0);
  // 30 frames in half a second make 60, which is shown in green.
  EXPECT_EQ(label->Text, "60");
  EXPECT_EQ(label->Tint, Color(0, 1, 0, 1));
  // Two windows at the new rate, so the last one holds only frames of 1/20 s: 10 in half a second
  // read as 20, in yellow.
  RunFor(0.5, 1.0 / 20.0);
  RunFor(0.5, 1.0 / 20.0);
  EXPECT_EQ(label->Text, "20");
  EXPECT_EQ(label->Tint, Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
}

TEST_F(FrameCounterTest, CountsOnlyWithAWorldAnInputAndAnEnabledLabel) {
  RunFor(2.1);
  // Cleared so that a write by the counter would show up in the checks below.
  label->Text = "";
  VoxelWorld* world = manager->Environment;
  manager->Environment = nullptr;
  RunFor(1.0);
  EXPECT_EQ(label->Text, "");
  manager->Environment = world;
  label->SetEnabled(false);
  RunFor(1.0);
  EXPECT_EQ(label->Text, "");
  label->SetEnabled(true);
  // A paused game has zero-length frames; the counter must not divide by them.
  Time::SetTimeScale(0.0f);
  RunFor(1.0);
  Time::SetTimeScale(1.0f);
  // Long enough for three windows, so the text read at the end comes from full-speed frames after
  // the pause.
  RunFor(1.5);
  EXPECT_EQ(label->Text, "60");
}

TEST_F(UIManagerTest, InitializationPanelClampsProgressAndKeepsOldText) {
  Canvas& canvas = manager->GetGameObject().AddComponent<Canvas>();
  // The manager is given no reference to the panel, the bar or the label, so it has to find them
  // beneath its own object.
  RectTransform& panel = UIFactory::CreateRect(canvas.GetTransform(), "InitPanel");
  GameObject& box = UIFactory::CreateRect(panel.GetTransform(), "Box").GetGameObject();
  Slider& bar = box.AddComponent<Slider>();
  Label& status = UIFactory::CreateLabel(panel.GetTransform(), "StatusText", "", 30);
  manager->ToggleInitializationPanel(true, "Loading chunks", 1.7f);
  EXPECT_EQ(bar.Value(), 1.0f);
  EXPECT_EQ(status.Text, "Loading chunks");
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  // Closing still moves the bar but leaves the text alone, so "Done" never appears.
  manager->ToggleInitializationPanel(false, "Done", 0.4f);
  EXPECT_FLOAT_EQ(bar.Value(), 0.4f);
  EXPECT_EQ(status.Text, "Loading chunks");
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Stonemere
