#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/SceneBuilders.h"
#include "building/PlayerActions.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "input/TouchJoystickTutorial.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/HighlightTarget.h"
#include "platform/ui/Label.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "services/FakeAnalyticsSender.h"
#include "services/TrackerController.h"
#include "support/SceneTestSetup.h"
#include "support/UITest.h"
#include "tutorial/TutorialSystem.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"

namespace Stonemere {
namespace {

constexpr Vector2 Screen{1920.0f, 1080.0f};
constexpr Vector2 Centre{960.0f, 540.0f};  // top-left pixels, as the mouse reports them

// The game as a new player starts it: the world scene with no record in the data folder, every
// scene registered, fed keys and mouse through the input system and the pointer through the
// interface's event system, as the window does.
class TutorialSceneTest : public Testing::UITest {
 protected:
  TutorialSceneTest() : folder("tutorialscene") {}
  void SetUp() override {
    UITest::SetUp();
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    ASSERT_NO_FATAL_FAILURE(Testing::PrepareForScenes(engine, input));
    input.SetScreenSize(Screen);
    RegisterScenes(engine.Scenes());
    GameObject& tracker = engine.Scenes().PersistentScene().CreateObject("TrackerController");
    tracker.SetActive(false);
    tracker.AddComponent<Analytics::TrackerController>().Senders = {&sender};
    tracker.SetActive(true);
  }
  ~TutorialSceneTest() override { SaveSystem::ClearKey(); }

  // One frame, letting the world's generation workers finish what they were given.
  void Frame() {
    Step();
    if (VoxelWorld* world = scene().FindObjectOfType<VoxelWorld>()) world->Generation().WaitUntilIdle();
  }
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  TutorialSystem* tutorial() { return scene().FindObjectOfType<TutorialSystem>(); }
  PlayerActions* player() { return PlayerActions::Instance(); }
  std::string Prompt() { return tutorial() && tutorial()->_textTutorial ? tutorial()->_textTutorial->Text : ""; }
  // The objects whose holes the overlay shows now.
  std::set<GameObject*> Highlighted() {
    std::set<GameObject*> shown;
    for (HighlightTarget* target : scene().FindObjectsOfType<HighlightTarget>())
      if (target->Enabled()) shown.insert(&target->GetGameObject());
    return shown;
  }

  // A new player's first run, up to the tutorial's first highlight.
  void StartAsNewPlayer() {
    BuildWorldScene(scene());
    ASSERT_TRUE(RunUntil([&] { return tutorial() != nullptr; })) << "a new player is sent to the tutorial";
    ASSERT_TRUE(RunUntil([&] { return tutorial()->CurrentStep() == 2; })) << "the first highlight never came up";
    ASSERT_TRUE(RunUntil([&] { return player() && player()->Enabled() && player()->OnGround(); }));
  }

  void Key(const char* key) {
    input.QueueKey(key, true);
    Frame();
    input.QueueKey(key, false);
    Frame();
  }
  // The mouse moved to a point (top-left pixels), for the world and for the interface.
  void MoveMouse(Vector2 at, Vector2 delta = {}) {
    input.QueueMouseMotion(at, delta);
    events().InjectPointerMove(EventSystem::MousePointerId, {at.x, Screen.y - at.y});
    Frame();
  }
  void ClickMouse(Vector2 at, const char* button = "leftButton") {
    MoveMouse(at);
    const Vector2 up{at.x, Screen.y - at.y};
    const bool left = std::string(button) == "leftButton";
    if (left) events().InjectPointerDown(EventSystem::MousePointerId, up);
    input.QueueMouseButton(button, true);
    Frame();
    if (left) events().InjectPointerUp(EventSystem::MousePointerId, up);
    input.QueueMouseButton(button, false);
    Frame();
  }
  // A click in the middle of the hole the overlay shows over `target`.
  void ClickHole(GameObject& target) {
    const UIRect hole = target.GetComponent<HighlightTarget>()->ScreenHole();
    ClickMouse({hole.X + hole.Width * 0.5f, Screen.y - (hole.Y + hole.Height * 0.5f)});
  }
  // Where a cell's centre is on the screen (top-left pixels).
  Vector2 OnScreen(Vector3d worldPoint) {
    const Vector3 p = player()->_camera->WorldToScreenPoint(FloatingOrigin::WorldToScene(worldPoint), Screen);
    return {p.x, p.y};
  }
  std::vector<std::string> TutorialEvents() const {
    std::vector<std::string> names;
    for (const Analytics::AnalyticsEvent& event : sender.Events)
      if (event.Name == "tutorial")
        for (const auto& [key, value] : event.Parameters)
          if (key == "tutorial_name") names.push_back(value);
    return names;
  }
  static std::optional<UserData> SavedRecord() { return SaveSystem::LoadData<UserData>(DataManager::SaveFileName); }

  // A touch at a point (top-left pixels) for the world and for the interface, lifted a frame
  // later: a tap.
  void Tap(Vector2 at) {
    const Vector2 up{at.x, Screen.y - at.y};
    input.QueueFingerDown(Finger, at);
    events().InjectPointerDown(Finger, up);
    Frame();
    input.QueueFingerUp(Finger, at);
    events().InjectPointerUp(Finger, up);
    Frame();
  }
  // A finger put down, dragged by `by` over a few frames and lifted.
  void Drag(Vector2 from, Vector2 by) {
    input.QueueFingerDown(Finger, from);
    events().InjectPointerDown(Finger, {from.x, Screen.y - from.y});
    Frame();
    Vector2 at = from;
    for (int i = 0; i < 4; ++i) {
      at = at + by * 0.25f;
      input.QueueFingerMove(Finger, at);
      events().InjectPointerMove(Finger, {at.x, Screen.y - at.y});
      Frame();
    }
    input.QueueFingerUp(Finger, at);
    events().InjectPointerUp(Finger, {at.x, Screen.y - at.y});
    Frame();
  }
  Vector2 HoleCentre(GameObject& target) {
    const UIRect hole = target.GetComponent<HighlightTarget>()->ScreenHole();
    return {hole.X + hole.Width * 0.5f, Screen.y - (hole.Y + hole.Height * 0.5f)};
  }
  // The top of the see-through block of the build step, over the plants that may grow before it.
  Vector2 BuildStepBlockTop() {
    const Transform& body = player()->GetTransform();
    const Vector3 ahead = body.Position() + body.Forward() * TutorialSystem::BuildStepDistance;
    return OnScreen(VoxelWorld::CenterOf(VoxelWorld::CellOf(FloatingOrigin::SceneToWorld(ahead))) + Vector3d{0, 0.45, 0});
  }

  // Every step in one control set, each with its prompt, the one hole it shows and the ads gate
  // closed, up to the completion with its reward saved and the ten tutorial events sent.
  void WalkThroughEveryStep(bool touch) {
    TutorialSystem& t = *tutorial();
    using T = TutorialSystem;
    const auto object = [](Button* button) { return button ? &button->GetGameObject() : nullptr; };
    std::optional<Vector3Int> placed;
    player()->Environment->VoxelPlaced.Add([&](Vector3Int cell, int) {
      if (!placed) placed = cell;
    });
    const auto atPlaced = [&] { return OnScreen(VoxelWorld::CenterOf(placed.value_or(Vector3Int{}))); };
    // Looking down at the ground just ahead, which the centre of the screen then shows.
    const auto lookDown = [&] {
      player()->MouseLook.SetRotation(50.0f, player()->MouseLook.YRotation());
      for (int i = 0; i < 10; ++i) Frame();
    };
    const auto tapHole = [&](GameObject* target) {
      if (touch) Tap(HoleCentre(*target));
      else ClickHole(*target);
    };
    struct Step {
      T::Prompt Prompt;
      std::function<GameObject*()> Target;
      std::function<void()> Keys, Touch;
    };
    const Step steps[] = {
        {T::MovePrompt, [&] { return t._joystick; },
         [&] {
           input.QueueKey("w", true);
           Frame();
           input.QueueKey("w", false);
         },
         [&] { Drag({200.0f, 760.0f}, {60.0f, -20.0f}); }},
        {T::LookPrompt, [&] { return t._swipeAndTabBlock; }, [&] { MoveMouse(Centre, {6.0f, 0.0f}); },
         [&] { Drag({1100.0f, 500.0f}, {40.0f, 0.0f}); }},
        {T::OpenInventoryPrompt, [&] { return object(t._inventoryButton); }, [&] { Key("i"); },
         [&] { tapHole(object(t._inventoryButton)); }},
        {T::PickBlockPrompt, [&] { return object(t._itemInInventory); }, [&] { tapHole(object(t._itemInInventory)); }, {}},
        {T::ToolBarPrompt, [&] { return object(t._itemInToolBar); }, [&] { tapHole(object(t._itemInToolBar)); }, {}},
        {T::ExitInventoryPrompt, [&] { return object(t._exitInventory); }, [&] { tapHole(object(t._exitInventory)); }, {}},
        {T::PlacePrompt, [&] { return t._swipeAndTabBlock; },
         [&] {
           lookDown();
           ClickMouse(Centre);
         },
         [&] {
           lookDown();
           Tap(Centre);
         }},
        {T::HitModePrompt, [&] { return object(t._changeModeHit); }, [&] { Key("q"); },
         [&] { tapHole(object(t._changeModeHit)); }},
        {T::MinePrompt, [&] { return t._swipeAndTabBlock; }, [&] { ClickMouse(atPlaced(), "rightButton"); },
         [&] { Tap(atPlaced()); }},
        {T::BuildModePrompt, [&] { return object(t._changeModeBuildModel); }, [&] { Key("q"); },
         [&] { tapHole(object(t._changeModeBuildModel)); }},
        {T::BuildPrompt, [&] { return t._swipeAndTabBlock; },
         [&] {
           for (int i = 0; i < 10; ++i) Frame();  // the look has turned to the see-through block
           ClickMouse(BuildStepBlockTop());
         },
         [&] {
           for (int i = 0; i < 10; ++i) Frame();
           Tap(BuildStepBlockTop());
         }},
        {T::OpenShopPrompt, [&] { return object(t._shopBuilding); }, [&] { Key("b"); },
         [&] { tapHole(object(t._shopBuilding)); }},
        {T::BackPrompt, [&] { return object(t._shopBuildingGoBack); }, [&] { tapHole(object(t._shopBuildingGoBack)); }, {}},
    };
    for (const Step& step : steps) {
      const std::string prompt = touch ? step.Prompt.Touch : step.Prompt.Keys;
      ASSERT_TRUE(RunUntil([&] { return Prompt() == prompt; }, 600))
          << "waiting for \"" << prompt << "\"; the prompt is \"" << Prompt() << "\"";
      GameObject* target = step.Target();
      ASSERT_NE(target, nullptr) << prompt;
      EXPECT_EQ(Highlighted(), std::set<GameObject*>{target}) << prompt;
      EXPECT_FALSE(DataManager::Instance()->ShowAds()) << "the ads gate is closed: " << prompt;
      (touch && step.Touch ? step.Touch : step.Keys)();
    }
    ASSERT_TRUE(RunUntil([&] { return Prompt() == (touch ? T::DonePrompt.Touch : T::DonePrompt.Keys); }, 120));
    EXPECT_TRUE(t.RewardGranted());
    EXPECT_EQ(DataManager::Instance()->UserData.Gold, 100.0f);
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_EQ(SavedRecord()->Gold, 100.0f) << "the reward is saved before the world is loaded";
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"Swipe screen", "Open Inventory", "Toggle Item Inventory",
                                                          "Toggle Placeholder in toolbar to select block", "Exit inventory",
                                                          "Place block", "Toggle change mode to hit",
                                                          "Toggle change mode to autobuilding", "Select shop building",
                                                          "Complete tutorial"}));
  }

  static constexpr std::int64_t Finger = 11;
  Testing::TempFolder folder;
  InputSystem input{engine};
  Testing::FakeAnalyticsSender sender;
};

// Keys and mouse through every step to the world with the reward saved; the reward is not
// granted again by a restart.
TEST_F(TutorialSceneTest, KeysAndMouseWalkANewPlayerThroughEveryStepIntoTheWorldWithTheRewardOnce) {
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  ASSERT_TRUE(SavedRecord().has_value()) << "the new player's record is saved before the tutorial";
  ASSERT_NO_FATAL_FAILURE(WalkThroughEveryStep(false));

  // The world comes 3 s later, on its own, with the reward.
  ASSERT_TRUE(RunUntil([&] { return !tutorial() && scene().FindObjectOfType<PlayerActions>(); }, 600));
  ASSERT_TRUE(RunUntil([&] { return DataManager::HasInstance(); }));
  EXPECT_EQ(DataManager::Instance()->UserData.Gold, 100.0f);
  RunFor(3.0);
  EXPECT_EQ(tutorial(), nullptr) << "an existing player stays in the world";

  // A restart reads the same record and grants nothing more.
  DataManager::Instance()->SaveBeforeExit();
  engine.Scenes().UnloadAll();
  BuildWorldScene(scene());
  RunFor(3.0);
  EXPECT_EQ(tutorial(), nullptr);
  ASSERT_TRUE(DataManager::HasInstance());
  EXPECT_EQ(DataManager::Instance()->UserData.Gold, 100.0f);
}

// Fingers through every step; the joystick stays off once the move step is done, and a tap
// anywhere at the end goes to the world at once.
TEST_F(TutorialSceneTest, TouchWalksANewPlayerThroughEveryStepAndATapAtTheEndGoesToTheWorld) {
  input.SetTouchControls(true);
  ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
  TutorialSystem& t = *tutorial();
  ASSERT_NE(t._touchJoystick, nullptr);
  EXPECT_TRUE(t._touchJoystick->EnableJoystick) << "on for the move step";
  ASSERT_NO_FATAL_FAILURE(WalkThroughEveryStep(true));
  EXPECT_FALSE(t._touchJoystick->EnableJoystick) << "off for good after the move step";
  Tap(Centre);
  ASSERT_TRUE(RunUntil([&] { return !tutorial() && DataManager::HasInstance(); }, 60)) << "the tap leaves at once";
  EXPECT_EQ(DataManager::Instance()->UserData.Gold, 100.0f);
}

// Leaving mid-tutorial, by quitting or by skipping, keeps the record as it is and grants nothing;
// the next start is in the world.
TEST_F(TutorialSceneTest, QuittingOrSkippingMidTutorialKeepsTheRecordAndGrantsNothing) {
  for (const bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skip" : "quit");
    std::filesystem::remove_all(SaveSystem::PersistentDataPath() / "SavesData");
    ASSERT_NO_FATAL_FAILURE(StartAsNewPlayer());
    input.QueueKey("w", true);
    Frame();
    input.QueueKey("w", false);
    ASSERT_TRUE(RunUntil([&] { return Prompt() == TutorialSystem::LookPrompt.Keys; }, 600));
    if (skip) {
      ClickMouse({Screen.x - 110.0f, 200.0f});  // the skip button, above the overlay
      ASSERT_TRUE(RunUntil([&] { return !tutorial() && DataManager::HasInstance(); }, 600)) << "skip loads the world";
    } else {
      DataManager::Instance()->SaveBeforeExit();
      engine.Scenes().UnloadAll();
      BuildWorldScene(scene());
      Frame();
      Frame();
    }
    const std::optional<UserData> saved = SavedRecord();
    ASSERT_TRUE(saved.has_value()) << "the record survives";
    EXPECT_EQ(saved->NameUser, "Name");
    EXPECT_EQ(saved->Gold, 0.0f);
    ASSERT_TRUE(DataManager::HasInstance());
    EXPECT_EQ(DataManager::Instance()->UserData.Gold, 0.0f);
    RunFor(3.0);
    EXPECT_EQ(tutorial(), nullptr) << "the record exists: no second tutorial";
    DataManager::Instance()->SaveBeforeExit();
    engine.Scenes().UnloadAll();
  }
}

}  // namespace
}  // namespace Stonemere
