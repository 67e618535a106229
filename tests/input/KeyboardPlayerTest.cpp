#include <gtest/gtest.h>

#include "app/PlayerRig.h"
#include "input/KeyboardMouseController.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerTestWorld.h"

namespace Stonemere {
namespace {

// The desktop controller with the real player: keys that ask the player for something reach it
// through the links the scene's rig connects.
class KeyboardPlayerTest : public Testing::PlayerTestWorld {
 protected:
  InputSystem keys{engine};
  KeyboardMouseController* controller = nullptr;

  void SetUp() override {
    PlayerTestWorld::SetUp();
    Floor(-4, 4, 9, -4, 4, stone);
    controller = &Create("Keyboard").AddComponent<KeyboardMouseController>();
    controller->Init();
    SpawnPlayer({0.5f, 10.0f, 0.5f}, [this](PlayerManager& p) {
      p.SetInputController(controller);
      ConnectKeys(*controller, p);
    });
  }
  void Press(const char* key) {
    keys.QueueKey(key, true);
    Step(1, 0.02);
    keys.QueueKey(key, false);
    Step(1, 0.02);
  }
};

TEST_F(KeyboardPlayerTest, CameraKeyActionSwapAndTheInteractingSwitchReachThePlayer) {
  ASSERT_EQ(PlayerManager::Instance(), player);
  const ModeCamera before = player->ModeCamera;
  Press("c");
  EXPECT_NE(player->ModeCamera, before);
  player->SetCurrentAction(CurrentAction::Hit);
  Press("q");
  EXPECT_EQ(player->GetCurrentAction(), CurrentAction::Build);
  Press("leftAlt");
  EXPECT_TRUE(player->IsInteracting);
  EXPECT_FALSE(controller->Focused);
  EXPECT_FALSE(keys.CursorLocked());
  keys.QueueMouseButton("leftButton", true);
  Step(2, 0.02);
  EXPECT_FALSE(player->IsInteracting);
  EXPECT_TRUE(controller->Focused);
}

TEST_F(KeyboardPlayerTest, EachPressOfFTogglesFlyingOnce) {
  // The toggle is a one-frame flag: a press, however long it is held, flips flying exactly once.
  const auto toggles = [this](int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
      const bool before = player->_isFlying;
      Step(1, 0.02);
      changes += player->_isFlying != before;
    }
    return changes;
  };
  keys.QueueKey("f", true);
  EXPECT_EQ(toggles(6), 1);
  keys.QueueKey("f", false);
  EXPECT_EQ(toggles(6), 0);
  EXPECT_TRUE(player->_isFlying);
  Press("f");
  EXPECT_FALSE(player->_isFlying);
  EXPECT_EQ(toggles(6), 0);
}

}  // namespace
}  // namespace Stonemere
