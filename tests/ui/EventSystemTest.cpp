/*
 * Feeds made-up pointer events to the event system and checks which object is hit, which handlers
 * run and in what order. Each test starts with a fresh canvas holding one centred button, and adds
 * covers, masks or listeners to it as needed. Injected presses and releases reach the handlers in
 * a later frame, so their effects are read after a Step or a Click. Raycast and
 * IsPointerOverGameObject are instead asked straight after a change, with no frame in between.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;

class EventSystemTest : public UITest {
 protected:
  // These members are initialised in the order they are declared: the canvas, then its transform,
  // then a button parented to that transform. Moving one above what it depends on would use a
  // reference before it is bound.
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  Transform& root = canvas.GetTransform();
  // Centred at (960, 540), 200 x 100.
  Button& back = UIFactory::CreateButton(root, "Back", "button-blue", "Back", {0.5f, 0.5f}, {0, 0}, {200, 100});
};

TEST_F(EventSystemTest, TopmostActiveRaycastTargetIsHit) {
  // The button spans x 860 to 1060 and y 490 to 590, so x = 500 falls outside it and nothing is
  // hit.
  EXPECT_EQ(events().Raycast({960, 540}), &back.GetGameObject());
  EXPECT_EQ(events().Raycast({500, 540}), nullptr);

  // A later sibling draws on top and is hit first.
  Image& cover = UIFactory::CreateImage(root, "Cover", "panel", {0.5f, 0.5f}, {50, 0}, {200, 100});
  // The cover is shifted 50 to the right and spans x 910 to 1110. At x = 1000 the two overlap and
  // the cover wins; at x = 900 there is only the button.
  EXPECT_EQ(events().Raycast({1000, 540}), &cover.GetGameObject());
  EXPECT_EQ(events().Raycast({900, 540}), &back.GetGameObject());

  // Three separate ways to let a pointer through the cover. Each is undone before the next is
  // tried, so that only one of them can explain why the button is hit again.
  cover.RaycastTarget = false;
  EXPECT_EQ(events().Raycast({1000, 540}), &back.GetGameObject());
  cover.RaycastTarget = true;
  cover.GetGameObject().SetActive(false);
  EXPECT_EQ(events().Raycast({1000, 540}), &back.GetGameObject());
  cover.GetGameObject().SetActive(true);
  cover.GetGameObject().AddComponent<CanvasGroup>().BlocksRaycasts = false;
  EXPECT_EQ(events().Raycast({1000, 540}), &back.GetGameObject());

  // A higher canvas covers a lower one.
  Canvas& popup = UIFactory::CreateCanvas(scene(), "Popup", 5);
  // The sheet reaches from (460, 40) to (1460, 1040), so the button lies wholly beneath it. The
  // popup canvas was created with 5 as its last argument, which puts it above the first one.
  Image& sheet = UIFactory::CreateImage(popup.GetTransform(), "Sheet", "", {0.5f, 0.5f}, {}, {1000, 1000});
  EXPECT_EQ(events().Raycast({960, 540}), &sheet.GetGameObject());
}

TEST_F(EventSystemTest, MaskedPartsAreNotHit) {
  RectTransform& viewport = UIFactory::CreateRect(root, "Viewport", {0.5f, 0.5f}, {0, 300}, {200, 100});
  viewport.GetGameObject().AddComponent<RectMask>();
  // The mask shows y 790 to 890, while the picture inside it runs from 640 to 1040. The point at y
  // = 840 is inside both; the one at y = 960 is only inside the picture.
  Image& tall = UIFactory::CreateImage(viewport.GetTransform(), "Tall", "", {0.5f, 0.5f}, {}, {200, 400});
  EXPECT_EQ(events().Raycast({960, 840}), &tall.GetGameObject());
  EXPECT_EQ(events().Raycast({960, 960}), nullptr);  // inside the picture, outside its mask
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
  int clicks = 0;
  // The handler captures a local by reference, so the button must not be clicked after this test
  // body has ended.
  back.OnClick.Add([&] { ++clicks; });
  Click({960, 540});
  EXPECT_EQ(clicks, 1);

  // Released elsewhere: no click.
  events().InjectPointerDown(EventSystem::MousePointerId, {960, 540});
  events().InjectPointerMove(EventSystem::MousePointerId, {400, 100});
  events().InjectPointerUp(EventSystem::MousePointerId, {400, 100});
  Step();
  EXPECT_EQ(clicks, 1);

  // Pressed elsewhere and released over it: no click.
  events().InjectPointerDown(EventSystem::MousePointerId, {400, 100});
  // The release carries its own position, so no move is needed between the two events.
  events().InjectPointerUp(EventSystem::MousePointerId, {960, 540});
  Step();
  EXPECT_EQ(clicks, 1);

  back.SetInteractable(false);
  Click({960, 540});
  EXPECT_EQ(clicks, 1);
  // Interactable again before the object is switched off, so that the inactive state alone has to
  // stop the next click.
  back.SetInteractable(true);
  back.GetGameObject().SetActive(false);
  Click({960, 540});
  EXPECT_EQ(clicks, 1);
  back.GetGameObject().SetActive(true);

  // Every finger clicks on its own.
  events().InjectPointerDown(3, {960, 540});
  // Both fingers go down before either is lifted, within one frame. Two presses on one button must
  // therefore be tracked by pointer id; the one earlier click plus these two makes 3.
  events().InjectPointerDown(4, {950, 530});
  events().InjectPointerUp(3, {960, 540});
  events().InjectPointerUp(4, {950, 530});
  Step();
  EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, PressedAndDisabledStatesTintTheButton) {
  Graphic& picture = *back.TargetGraphic;
  events().InjectPointerDown(EventSystem::MousePointerId, {960, 540});
  Step();
  EXPECT_TRUE(back.IsPressed());
  EXPECT_EQ(picture.StateTint, back.PressedColor);
  events().InjectPointerUp(EventSystem::MousePointerId, {960, 540});
  Step();
  EXPECT_FALSE(back.IsPressed());
  EXPECT_EQ(picture.StateTint, back.HighlightedColor);  // the mouse still hovers it
  // The disabled tint is expected at once, with no Step between the call and the check.
  back.SetInteractable(false);
  EXPECT_EQ(picture.StateTint, back.DisabledColor);
}

// Clicks are handled before any Update of the frame, so a flag set by a click handler is seen
// by Update in the same frame.
class FlagReader : public Component {
 public:
  // Both pointers must be set before the first Update, which follows them without a null check.
  bool* Flag = nullptr;
  std::vector<bool>* Seen = nullptr;
  void Update() override {
    // Records the flag and then clears it, so each click can show up as true in one frame only.
    Seen->push_back(*Flag);
    *Flag = false;
  }
};

TEST_F(EventSystemTest, ClickHandlersRunBeforeUpdateInTheSameFrame) {
  bool flag = false;
  std::vector<bool> seen;
  auto& reader = Create("Reader").AddComponent<FlagReader>();
  reader.Flag = &flag;
  reader.Seen = &seen;
  back.OnClick.Add([&] { flag = true; });
  // One frame before the click, one with it and one after give the expected false, true, false.
  // Had the handler run after Update, the true would have come one frame later.
  Step();
  Click({960, 540});
  Step();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(EventSystemTest, RemovingRunTimeListenersKeepsTheAuthoredOnes) {
  std::vector<std::string> calls;
  // A listener added with AddPersistent survives RemoveAllListeners, while one added with Add does
  // not. The second click therefore adds only "authored" to the list.
  back.OnClick.AddPersistent([&] { calls.push_back("authored"); });
  back.OnClick.Add([&] { calls.push_back("runtime"); });
  Click({960, 540});
  back.OnClick.RemoveAllListeners();
  Click({960, 540});
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "runtime", "authored"}));
}

TEST_F(EventSystemTest, PointerOverInterfaceForMouseAndEachTouch) {
  EXPECT_FALSE(events().IsPointerOverGameObject());  // the mouse has not moved yet
  events().InjectPointerMove(EventSystem::MousePointerId, {960, 540});
  // Called without an id, the query answers for the mouse; the check after the next move names the
  // mouse id explicitly.
  EXPECT_TRUE(events().IsPointerOverGameObject());
  events().InjectPointerMove(EventSystem::MousePointerId, {100, 100});
  EXPECT_FALSE(events().IsPointerOverGameObject(EventSystem::MousePointerId));

  events().InjectPointerDown(7, {960, 540});
  events().InjectPointerDown(8, {100, 900});
  // Touch 7 is on the button and touch 8 over empty screen. The answer is right before the frame
  // has run, and for touch 7 it still holds after it.
  EXPECT_TRUE(events().IsPointerOverGameObject(7));
  EXPECT_FALSE(events().IsPointerOverGameObject(8));
  Step();
  EXPECT_TRUE(events().IsPointerOverGameObject(7));
  events().InjectPointerUp(7, {960, 540});
  Step();
  EXPECT_FALSE(events().IsPointerOverGameObject(7));  // a lifted finger is gone
  // An id that was never pressed gives false, just like a lifted one.
  EXPECT_FALSE(events().IsPointerOverGameObject(99));
}

TEST_F(EventSystemTest, DownAndUpReachEveryHandlerOfThePressedElement) {
  // A hold control sits on the button's own object next to it; both hear the press.
  auto& listener = back.GetGameObject().AddComponent<PointerListener>();
  std::vector<std::string> calls;
  // The id is written into each entry, so the list proves both the order of the calls and that the
  // right pointer was passed on.
  listener.OnDown.Add([&](PointerEventData& e) { calls.push_back("down " + std::to_string(e.PointerId)); });
  listener.OnUp.Add([&](PointerEventData& e) { calls.push_back("up " + std::to_string(e.PointerId)); });
  events().InjectPointerDown(2, {960, 540});
  Step();
  EXPECT_TRUE(back.IsPressed());
  // Up goes to the pressed element even when the finger has slid off it.
  events().InjectPointerMove(2, {300, 300});
  events().InjectPointerUp(2, {300, 300});
  Step();
  EXPECT_FALSE(back.IsPressed());
  EXPECT_EQ(calls, (std::vector<std::string>{"down 2", "up 2"}));

  // Released in place: down, then up, then the click.
  calls.clear();
  listener.OnClicked.Add([&](PointerEventData&) { calls.push_back("click"); });
  back.OnClick.Add([&] { calls.push_back("button click"); });
  // The button's own OnClick is expected before the listener's OnClicked, although the listener
  // was subscribed first here.
  Click({960, 540}, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"down 5", "up 5", "button click", "click"}));
}

}  // namespace
}  // namespace Stonemere
