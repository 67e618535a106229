/*
 * Drives the UI widgets through injected pointer, wheel, key and text events, and checks the state
 * and notices that result. Widgets are built under one canvas, frames are advanced with Step, and
 * values, rectangles or recorded callbacks are then compared with hand-computed numbers. Positions
 * are in canvas pixels with y growing upwards and the centre at (960, 540). The scroll tests add a
 * shared masked list on top of the common fixture, while the grid, flow and label tests check
 * layout results without any input.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/VerticalLayout.h"
#include "support/UITest.h"

namespace Stonemere {
namespace {

using Testing::UITest;
constexpr std::int64_t Mouse = EventSystem::MousePointerId;

class WidgetTest : public UITest {
 protected:
  Canvas& canvas = UIFactory::CreateCanvas(scene(), "Canvas");
  Transform& root = canvas.GetTransform();
  // Press, moves and release each get a frame of their own, so the widget sees a gradual drag.
  // With 4 steps a 200 pixel drag moves 50 pixels per frame, and the last move lands exactly on
  // the target before the release.
  void Drag(Vector2 from, Vector2 to, int steps = 4, std::int64_t pointer = Mouse) {
    events().InjectPointerDown(pointer, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      events().InjectPointerMove(pointer, from + (to - from) * (float(i) / float(steps)));
      Step();
    }
    events().InjectPointerUp(pointer, to);
    Step();
  }
};

TEST_F(WidgetTest, SliderClampsNotifiesAndFollowsThePointer) {
  // 400 wide around the centre: x 760 .. 1160.
  Image& track = UIFactory::CreateImage(root, "Slider", "slider-track", {0.5f, 0.5f}, {}, {400, 40});
  RectTransform& fill = UIFactory::CreateRect(track.GetTransform(), "Fill");
  Slider& slider = track.GetGameObject().AddComponent<Slider>();
  slider.FillRect = &fill;
  slider.Min = 10.0f;
  slider.Max = 20.0f;
  std::vector<float> values;
  slider.OnValueChanged.Add([&](float v) { values.push_back(v); });

  // 30 is above Max, so the value becomes 20 and that clamped 20 is what listeners receive.
  slider.SetValue(30.0f);
  EXPECT_EQ(slider.Value(), 20.0f);
  slider.SetValue(20.0f);  // unchanged: no notice
  // The silent setter still moves the fill: (12 - 10) / (20 - 10) puts its right anchor at 0.2,
  // while the recorded values keep their single entry.
  slider.SetValueWithoutNotify(12.0f);
  EXPECT_EQ(values, (std::vector<float>{20.0f}));
  EXPECT_NEAR(fill.AnchorMax.x, 0.2f, 1e-5f);

  // The pointer's place on the track sets the value: (1060 - 760) / 400 = 0.75, which gives 10 +
  // 0.75 * 10 = 17.5 and a fill of 0.75 * 400 = 300 pixels.
  Drag({860, 540}, {1060, 540});
  EXPECT_NEAR(slider.Value(), 17.5f, 1e-3f);
  EXPECT_NEAR(fill.Size().x, 300.0f, 1e-2f);
  Drag({1060, 540}, {2000, 540});  // past the end stays at the end
  EXPECT_EQ(slider.Value(), 20.0f);

  // On an interactable slider this drag would end at (900 - 760) / 400 = 0.35, or 13.5, so a value
  // still at 20 shows that the input was ignored.
  slider.SetInteractable(false);
  Drag({800, 540}, {900, 540});
  EXPECT_EQ(slider.Value(), 20.0f);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
  Image& box = UIFactory::CreateImage(root, "Toggle", "toggle-box", {0.5f, 0.5f}, {}, {60, 60});
  Image& check = UIFactory::CreateImage(box.GetTransform(), "Check", "check");
  Toggle& toggle = box.GetGameObject().AddComponent<Toggle>();
  toggle.Checkmark = &check.GetGameObject();
  // Sets the starting state silently, and before the listener is added, so the recorded changes
  // come from the two clicks alone.
  toggle.SetIsOnWithoutNotify(false);
  std::vector<bool> changes;
  toggle.OnValueChanged.Add([&](bool on) { changes.push_back(on); });
  Click({960, 540});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(check.GetGameObject().ActiveSelf());
  Click({960, 540});
  EXPECT_FALSE(check.GetGameObject().ActiveSelf());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WidgetTest, TextFieldTakesTypingWhileSelected) {
  Image& frame = UIFactory::CreateImage(root, "Field", "field", {0.5f, 0.5f}, {}, {400, 70});
  Label& text = UIFactory::CreateLabel(frame.GetTransform(), "Text", "", 30);
  Label& hint = UIFactory::CreateLabel(frame.GetTransform(), "Hint", "Your name", 30);
  InputField& field = frame.GetGameObject().AddComponent<InputField>();
  field.TextLabel = &text;
  field.Placeholder = &hint;
  std::vector<bool> textInput;
  events().OnTextInputWanted = [&](bool on) { textInput.push_back(on); };
  std::vector<std::string> changes, ends;
  field.OnValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
  field.OnEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
  Step();

  events().InjectText("ignored");  // not selected yet
  Click({960, 540});
  EXPECT_TRUE(field.IsFocused());
  events().InjectText("Ana");
  events().InjectText("\xC3\xAF");  // ï, two bytes
  // A line break is neither typed nor ends the edit: no change is recorded for it, the Backspace
  // below still reaches the field, and the only recorded end of edit is the later "Ana".
  events().InjectText("\n");
  Step();
  EXPECT_EQ(field.Text(), "Ana\xC3\xAF");
  // The placeholder hides once the field holds text.
  EXPECT_FALSE(hint.Enabled());
  events().InjectKey(UIKey::Backspace);
  Step();
  EXPECT_EQ(field.Text(), "Ana");  // the whole character went
  Click({100, 100});               // a press elsewhere ends the edit
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(text.Text, "Ana");
  events().InjectText("x");
  Step();
  EXPECT_EQ(field.Text(), "Ana");
  EXPECT_EQ(changes, (std::vector<std::string>{"Ana", "Ana\xC3\xAF", "Ana"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"Ana"}));
  // Text input is asked for once when the field is selected and given up once when it loses the
  // selection, not once per typed character.
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
  EXPECT_FALSE(events().TakesText());

  // A field that goes while typed into (its screen closed) stops the typing with it.
  Click({960, 540});
  EXPECT_TRUE(events().TakesText());
  // No frame passes between the deactivation and the checks, so the field must give up the text
  // input at once, not on a later update.
  frame.GetGameObject().SetActive(false);
  EXPECT_FALSE(events().TakesText());
  EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false}));
}

// Shared list for the scroll tests. Each row records its index when clicked, so a test can tell a
// click from a drag and see which row was hit.
class ScrollViewTest : public WidgetTest {
 protected:
  // A 400 x 300 window (y 390 .. 690) over a list of 10 rows of 100 with a spacing of 10.
  ScrollViewTest() {
    Image& view = UIFactory::CreateImage(root, "Scroll", "panel", {0.5f, 0.5f}, {}, {400, 300});
    view.GetGameObject().AddComponent<RectMask>();
    content = &UIFactory::CreateRect(view.GetTransform(), "Content");
    // Anchored to the top edge with its pivot there too, the content grows downwards and its
    // anchored y equals the distance scrolled: 0 at the top, larger further down the list.
    content->SetAnchors({0, 1}, {1, 1});
    content->Pivot = {0.5f, 1.0f};
    auto& layout = content->GetGameObject().AddComponent<VerticalLayout>();
    layout.Spacing = 10;
    layout.FitContent = true;
    for (int i = 0; i < 10; ++i) {
      Button& row = UIFactory::CreateButton(content->GetTransform(), "Row" + std::to_string(i), "button-blue", "Row");
      row.GetGameObject().GetComponent<RectTransform>()->SizeDelta.y = 100;
      row.OnClick.Add([this, i] { clicked.push_back(i); });
    }
    scroll = &view.GetGameObject().AddComponent<ScrollRect>();
    scroll->Content = content;
    // Without inertia the content stops where the drag leaves it, so the tests can compare exact
    // positions. The inertia test turns it back on.
    scroll->Inertia = false;
    // One frame lets the layout size the content before a test reads it.
    Step();
  }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollViewTest, ListFitsItsRowsAndStartsAtTheTop) {
  // Ten rows and nine gaps make 10 * 100 + 9 * 10 = 1090. Less the window's 300, that leaves 790
  // to scroll.
  EXPECT_NEAR(content->Rect().Height, 1090.0f, 1e-3f);
  EXPECT_NEAR(scroll->ScrollRange(), 790.0f, 1e-3f);
  EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  Click({960, 640});  // the first row's middle
  EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollViewTest, DraggingScrollsWithoutClickingAndStopsAtTheEnds) {
  // The press lands on the third row (y 370..470). The content follows the pointer up by 200, so
  // the release is over that same row, yet the drag must not count as its click.
  Drag({960, 450}, {960, 650});
  EXPECT_NEAR(content->AnchoredPosition.y, 200.0f, 1e-3f);
  EXPECT_TRUE(clicked.empty());
  // The normalised position runs from 1 at the top to 0 at the bottom. This drag asks for 1000
  // more on top of 200 and is held at 790; the next one overshoots the other way and is held at 0.
  Drag({960, 400}, {960, 1400});
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-5f);
  Drag({960, 650}, {960, -1000});
  EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  // A press that moves less than the drag threshold is still a click.
  events().InjectPointerDown(Mouse, {960, 640});
  // A move of (3, 4) is 5 pixels long. The earlier drags left the record empty, so the one entry
  // expected below comes from this press.
  events().InjectPointerMove(Mouse, {963, 644});
  events().InjectPointerUp(Mouse, {963, 644});
  Step();
  EXPECT_EQ(clicked, (std::vector<int>{0}));
}

TEST_F(ScrollViewTest, WheelAndNormalisedPosition) {
  events().InjectScroll({960, 540}, -2.0f);  // towards the user: down the list
  Step();
  // Each wheel unit scrolls 60, so -2 moves the content 120 down the list.
  EXPECT_NEAR(content->AnchoredPosition.y, 120.0f, 1e-3f);
  events().InjectScroll({100, 100}, -2.0f);  // outside the view: nothing
  Step();
  EXPECT_NEAR(content->AnchoredPosition.y, 120.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  // Half of the range of 790. The position is applied at once, with no frame in between.
  EXPECT_NEAR(content->AnchoredPosition.y, 395.0f, 1e-3f);
  // Rows outside the window are masked away and cannot be pressed.
  EXPECT_EQ(events().Raycast({960, 720}), nullptr);
}

TEST_F(ScrollViewTest, InertiaGlidesAndSlowsDown) {
  scroll->Inertia = true;
  events().InjectPointerDown(Mouse, {960, 450});
  Step();
  // Moving 20 pixels in each of three frames gives the content a speed to carry on with after the
  // release.
  for (int i = 1; i <= 3; ++i) {
    events().InjectPointerMove(Mouse, {960, 450.0f + 20.0f * i});
    Step();
  }
  events().InjectPointerUp(Mouse, {960, 510});
  Step();
  const float released = content->AnchoredPosition.y;
  Step(5);
  const float later = content->AnchoredPosition.y;
  // Nothing touches the content after the release, so further movement can only be the glide.
  EXPECT_GT(later, released);
  Step(600);
  EXPECT_LT(content->AnchoredPosition.y - later, 20.0f * 60.0f * 5.0f);
  // However long the glide runs, it must not carry the content past the end of the list.
  EXPECT_LE(content->AnchoredPosition.y, scroll->ScrollRange());
}

TEST_F(WidgetTest, GridFillsRowsAndFitsItsHeight) {
  RectTransform& panel = UIFactory::CreateRect(root, "Grid", {0.5f, 0.5f}, {}, {700, 10});
  panel.Pivot = {0.5f, 1.0f};
  auto& grid = panel.GetGameObject().AddComponent<GridLayout>();
  grid.CellSize = {200, 100};
  grid.Spacing = {20, 10};
  grid.PaddingLeft = grid.PaddingTop = grid.PaddingBottom = 10;
  grid.FitContent = true;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&UIFactory::CreateRect(panel.GetTransform(), "Cell"));
  cells[6]->GetGameObject().SetActive(false);  // inactive children take no cell
  Step();
  // Three columns take 3 * 200 + 2 * 20 = 640 of the 690 left after the padding; a fourth would
  // need 860.
  EXPECT_EQ(grid.ColumnCount(700), 3);
  // Six active cells make two rows. Had the inactive seventh taken a cell, a third row would have
  // raised the height from 230 to 340.
  EXPECT_NEAR(panel.Rect().Height, 10 + 100 + 10 + 100 + 10, 1e-3f);
  // Top-left cell, and the fourth one starting the second row. Panel: x 610..1310, top at 540.
  Vector2 corners[4];
  cells[0]->WorldCorners(corners);
  EXPECT_NEAR(corners[1].x, 620.0f, 1e-3f);
  EXPECT_NEAR(corners[1].y, 530.0f, 1e-3f);
  cells[3]->WorldCorners(corners);
  EXPECT_NEAR(corners[1].x, 620.0f, 1e-3f);
  EXPECT_NEAR(corners[1].y, 420.0f, 1e-3f);
  cells[2]->WorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 620.0f + 3 * 200 + 2 * 20, 1e-3f);

  // Centred, the full row spans 640 of the inner 690; a short second row (cells 3 and 4) is
  // centred by its own width when asked.
  grid.CenterHorizontally = true;
  // Leaves five cells, so the second row holds two and is 2 * 200 + 20 = 420 wide.
  cells[5]->GetGameObject().SetActive(false);
  for (const bool partial : {false, true}) {
    grid.CenterPartialRows = partial;
    Step();
    cells[0]->WorldCorners(corners);
    EXPECT_NEAR(corners[1].x, 620.0f + 25.0f, 1e-3f);
    cells[3]->WorldCorners(corners);
    // Centred as a partial row, the fourth cell starts (690 - 420) / 2 = 135 in from the padding.
    // Otherwise it keeps the full row's offset of (690 - 640) / 2 = 25 and stays in line with the
    // column above.
    EXPECT_NEAR(corners[1].x, 620.0f + (partial ? (690.0f - 420.0f) * 0.5f : 25.0f), 1e-3f);
  }
}

TEST_F(WidgetTest, FlowSpreadsARowToBothEdgesAndWrapsWhatDoesNotFit) {
  RectTransform& strip = UIFactory::CreateRect(root, "Strip", {0.5f, 0.5f}, {}, {1000, 10});
  strip.Pivot = {0.5f, 1.0f};  // x 460..1460, top at 540
  auto& flow = strip.GetGameObject().AddComponent<FlowLayout>();
  flow.Spacing = {20, 10};
  flow.SpreadRows = true;
  flow.FitContent = true;
  RectTransform& left = UIFactory::CreateRect(strip.GetTransform(), "Left", {}, {}, {400, 120});
  RectTransform& right = UIFactory::CreateRect(strip.GetTransform(), "Right", {}, {}, {500, 80});
  Vector2 corners[4];
  struct Case {
    float Width;
    float LeftX, RightX, RightTop, Height;  // right: its right edge when in the first row, else its left
  };
  // The children need 400 + 20 + 500 = 920. In a width of 1000 they share a row as tall as the
  // taller child, 120. In 800, where the strip starts at x 560, they stack to 120 + 10 + 80 = 210,
  // and a child alone in its row stays at the left edge.
  const Case cases[] = {
      {1000, 460, 1460, 540, 120},              // both fit: the leftover goes between them
      {800, 560, 560, 540 - 120 - 10, 210},     // too narrow: the second child starts a row below
  };
  for (const Case& c : cases) {
    // The height goes back to 10 for each case, so the expected height must come from a new fit
    // and not from the case before.
    strip.SizeDelta = {c.Width, 10};
    Step();
    EXPECT_NEAR(strip.Rect().Height, c.Height, 1e-3f) << c.Width;
    left.WorldCorners(corners);
    EXPECT_NEAR(corners[1].x, c.LeftX, 1e-3f) << c.Width;
    EXPECT_NEAR(corners[1].y, 540.0f, 1e-3f) << c.Width;
    right.WorldCorners(corners);
    EXPECT_NEAR(c.Width == 1000 ? corners[2].x : corners[1].x, c.RightX, 1e-3f) << c.Width;
    EXPECT_NEAR(corners[1].y, c.RightTop, 1e-3f) << c.Width;
  }
}

TEST_F(WidgetTest, LabelBreaksAtLineBreaksAndWrapsLongLines) {
  // A wrap width of 0 means no wrapping, so only the line break splits this text and its spaces do
  // not.
  EXPECT_EQ(UIFont::Layout("Build Now\n1 200", 30, 0).size(), 2u);
  const auto wrapped = UIFont::Layout("one two three four five six seven", 30, 150);
  EXPECT_GT(wrapped.size(), 2u);
  for (const UIFont::Line& line : wrapped) {
    EXPECT_LE(line.Width, 150.0f);
    // The space at which a line is wrapped belongs to neither line, so it adds nothing to the
    // measured width.
    EXPECT_NE(line.Text.front(), ' ');
    EXPECT_NE(line.Text.back(), ' ');
  }
  Label& label = UIFactory::CreateLabel(root, "Label", "A rather long caption that will not fit", 40, {0.5f, 0.5f}, {},
                                        {200, 60});
  // At size 40 the caption does not fit a box of 200 x 60, so best fit has to settle on a smaller
  // size.
  label.BestFit = true;
  label.MinFontSize = 10;
  EXPECT_LT(label.FittedFontSize(label.Rect().Rect()), 40.0f);
}

}  // namespace
}  // namespace Stonemere
