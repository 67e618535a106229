#include <gtest/gtest.h>

#include <cmath>

#include "input/KeyboardMouseController.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

// Counts what reaches the world, as the player does in its own Update.
class WorldReader : public Component {
 public:
  InputControllerBase* Input = nullptr;
  int Taps = 0;
  float Look = 0.0f;  // the look deltas' lengths, added up
  void Update() override {
    Taps += Input->DoTap();
    Look += std::hypot(Input->CurrentRotateDeltaInput.x, Input->CurrentRotateDeltaInput.y);
  }
};

// A screen whose close button shuts it on click, over the world; the mouse reaches both the
// input layer and the interface as the window adapter feeds them.
class InterfacePressTest : public Testing::UITest {
 protected:
  InputSystem input{engine};
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Screen");
  // Centred at (960, 540), 200 x 100.
  Button& close = UIFactory::CreateButton(canvas.GetTransform(), "Close", "button-red", "X", {0.5f, 0.5f}, {0, 0}, {200, 100});
  KeyboardMouseController* controller = nullptr;
  WorldReader* reader = nullptr;

  static constexpr Vector2 OnButton{960.0f, 540.0f};
  static constexpr Vector2 OnWorld{300.0f, 300.0f};

  void SetUp() override {
    input.SetScreenSize({1920.0f, 1080.0f});
    input.SetPointerOverInterfaceQuery([this](std::int64_t pointer) {
      const EventSystem* events = engine.GetEventSystem();
      return events && events->IsPointerOverGameObject(pointer);
    });
    close.OnClick.Add([this] { canvas.GetGameObject().SetActive(false); });
    controller = &Create("Input").AddComponent<KeyboardMouseController>();
    reader = &Create("Player").AddComponent<WorldReader>();
    reader->Input = controller;
    controller->Init();
    Step();
  }
  // The pointer arrives at `at` with a big motion, then the button goes down (and up), all in
  // the frames the window delivers them in. Screen points and pixels agree on a screen this
  // size except for y, and both points are the same either way up.
  void Arrive(Vector2 at) {
    input.QueueMouseMotion(at, {400.0f, -250.0f});
    events().InjectPointerMove(EventSystem::MousePointerId, at);
  }
  void Down(Vector2 at) {
    input.QueueMouseButton("leftButton", true);
    events().InjectPointerDown(EventSystem::MousePointerId, at);
  }
  void Up(Vector2 at) {
    input.QueueMouseButton("leftButton", false);
    events().InjectPointerUp(EventSystem::MousePointerId, at);
  }
};

TEST_F(InterfacePressTest, APressThatStartsOnTheInterfaceNeverTapsOrTurnsTheWorld) {
  struct Case {
    const char* Name;
    bool OneFrame;  // pressed and released between two frames
  };
  for (const Case& c : {Case{"a quick click inside one frame", true}, Case{"a press held over frames", false}}) {
    canvas.GetGameObject().SetActive(true);
    Step(2);
    reader->Taps = 0;
    reader->Look = 0.0f;
    Arrive(OnButton);
    Down(OnButton);
    if (!c.OneFrame) Step(3);
    Up(OnButton);
    Step(3);
    EXPECT_FALSE(canvas.GetGameObject().ActiveSelf()) << c.Name << ": the button closed its screen";
    EXPECT_EQ(reader->Taps, 0) << c.Name;
    EXPECT_EQ(reader->Look, 0.0f) << c.Name << ": the way to the button is no look";
  }
}

TEST_F(InterfacePressTest, AQuickClickOnTheWorldIsOneTapAndItsMotionALook) {
  Arrive(OnWorld);
  Down(OnWorld);
  Up(OnWorld);
  Step(3);
  EXPECT_TRUE(canvas.GetGameObject().ActiveSelf());
  EXPECT_EQ(reader->Taps, 1);
  EXPECT_GT(reader->Look, 0.0f);
}

}  // namespace
}  // namespace Stonemere
