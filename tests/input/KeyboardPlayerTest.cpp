#include <gtest/gtest.h>

#include "input/KeyboardMouseController.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerTestWorld.h"

namespace Stonemere {
namespace {

// The desktop controller with the real player: keys that ask the player for something reach it
// without any wiring.
class KeyboardPlayerTest : public Testing::PlayerTestWorld {
 protected:
  InputSystem keys{engine};
  KeyboardMouseController* controller = nullptr;

  void SetUp() override {
    PlayerTestWorld::SetUp();
    Floor(-4, 4, 9, -4, 4, stone);
    controller = &Create("Keyboard").AddComponent<KeyboardMouseController>();
    controller->Init();
    SpawnPlayer({0.5f, 10.0f, 0.5f}, [this](PlayerManager& p) { p.SetInputController(controller); });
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

}  // namespace
}  // namespace Stonemere
