/*
 * Assembles the world scene's interface in code and supplies the building blocks other screens
 * share. BuildWorldInterface hangs everything on one "UIManager" object: a canvas with the play
 * screen, a canvas for the frame counter, and the loading panel made on top of CoverPanel. All
 * three canvases go through ScaleForReadableText, so they follow one scaling rule. The remaining
 * functions wrap UIFactory calls and return references to what they create, which callers then
 * fill, adjust or connect.
 */
#include "app/WorldInterface.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"
#include "ui/UIStackForController.h"

namespace Stonemere {

namespace {

// Full screen, dark, with the game's name, a status line and a progress bar: "InitPanel" with
// its "StatusText" and "Box", the names the interface layer looks its parts up by.
void BuildLoadingPanel(Scene& scene, Transform& parent) {
  GameObject& panel = CoverPanel(scene, parent, "InitPanel");
  Label& title = UIFactory::CreateLabel(panel.GetTransform(), "Title", "Stonemere", 96, {0.5f, 0.5f}, {0, 120}, {660, 140});
  title.ShadowColor = Color(0, 0, 0, 0.5f);
  title.ShadowOffset = {4, -4};
  Label& status = UIFactory::CreateLabel(panel.GetTransform(), "StatusText", "", 36, {0.5f, 0.5f}, {0, -30}, {660, 90});
  status.Tint = Color(0.85f, 0.9f, 1.0f, 1.0f);
  Image& track = UIFactory::CreateImage(panel.GetTransform(), "Box", "slider-track-light", {0.5f, 0.5f}, {0, -110}, {640, 34});
  Image& fill = UIFactory::CreateImage(track.GetTransform(), "Fill", "slider-fill");
  Slider& bar = track.GetGameObject().AddComponent<Slider>();
  // The slider sits on the track and drives its child "Fill"; it only displays progress, so
  // interaction is switched off.
  bar.FillRect = &fill.Rect();
  bar.SetInteractable(false);
  // Both states share white, so switching interaction off does not tint the bar.
  bar.NormalColor = bar.DisabledColor = Color::White();
  panel.SetActive(false);
}

}  // namespace

// The panel is not deactivated here: a caller that wants it hidden at first does so itself, as
// BuildLoadingPanel does after adding its children.
GameObject& CoverPanel(Scene& scene, Transform& parent, const char* name) {
  GameObject& panel = scene.CreateObject(name, &parent);
  panel.AddComponent<RectTransform>();
  Canvas& canvas = panel.AddComponent<Canvas>();
  // Above the counters' canvas at 90, so the frame counter is covered too.
  canvas.SortOrder = 100;
  ScaleForReadableText(canvas);
  Image& back = UIFactory::CreateImage(panel.GetTransform(), "Back", "");
  back.Rect().Stretch();
  back.Tint = Color(0.07f, 0.09f, 0.14f, 1.0f);
  return panel;
}

void ScaleForReadableText(Canvas& canvas) {
  canvas.ScaleMode = CanvasScaleMode::MatchWidthOrHeight;
  canvas.MatchWidthOrHeight = 0.5f;
  // 14 / 28 = 0.5: at that scale a label of size 28 is drawn 14 pixels high. Changing either
  // constant moves this floor.
  canvas.MinimumScale = ReadableTextPixels / SmallestTextSize;
}

UIManager& BuildWorldInterface(Scene& scene) {
  GameObject& root = scene.CreateObject("UIManager");
  UIManager& manager = root.AddComponent<UIManager>();

  Canvas& screens = UIFactory::CreateCanvas(scene, "Screens");
  screens.GetTransform().SetParent(&root.GetTransform());
  ScaleForReadableText(screens);
  // Screen 0 is the play screen; its HUD is built on this object.
  GameObject& play = UIFactory::CreateStretched(screens.GetTransform(), "PlayScreen").GetGameObject();
  UIStack& playScreen = play.AddComponent<UIStackForController>();
  playScreen.TrackingFromUIStack = FROM::_play_screen;
  play.SetActive(false);
  // The position in this list matters: the play screen has to stay first to be screen 0.
  manager._prefabUIStack = {&playScreen};

  Canvas& counters = UIFactory::CreateCanvas(scene, "Counters", 90);
  counters.GetTransform().SetParent(&root.GetTransform());
  ScaleForReadableText(counters);
  Label& fps = UIFactory::CreateLabel(counters.GetTransform(), "FPS", "", 28, {0.0f, 1.0f}, {80, -28}, {140, 40});
  fps.Alignment = TextAnchor::MiddleLeft;
  fps.ShadowColor = Color(0, 0, 0, 0.7f);
  manager._fpsText = &fps;

  BuildLoadingPanel(scene, root.GetTransform());
  return manager;
}

Label& ShadowedLabel(Transform& parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 at,
                     Vector2 box, TextAnchor alignment) {
  Label& label = UIFactory::CreateLabel(parent, name, std::move(text), size, anchor, at, box);
  label.Alignment = alignment;
  label.ShadowColor = Color(0, 0, 0, 0.6f);
  label.Wrap = false;
  return label;
}

ScrollRect& CreateScrollGrid(Transform& parent, const char* name, Vector2 cellSize, Vector2 spacing) {
  Image& viewport = UIFactory::CreateImage(parent, name, "white");
  // Clear rather than inactive, so the viewport object still works while nothing of it is seen.
  viewport.Tint = Color::Clear();
  RectTransform& view = viewport.Rect();
  view.GetGameObject().AddComponent<RectMask>();
  RectTransform& content = UIFactory::CreateRect(view.GetTransform(), "Content");
  // Anchored along the viewport's top edge; with a zero SizeDelta the content is as wide as the
  // viewport, and the top pivot makes added rows extend it downwards.
  content.SetAnchors({0, 1}, {1, 1});
  content.Pivot = {0.5f, 1.0f};
  content.SizeDelta = {0, 0};
  GridLayout& grid = content.GetGameObject().AddComponent<GridLayout>();
  grid.CellSize = cellSize;
  grid.Spacing = spacing;
  grid.FitContent = true;
  grid.CenterHorizontally = true;
  ScrollRect& scroll = view.GetGameObject().AddComponent<ScrollRect>();
  scroll.Content = &content;
  return scroll;
}

// Returns the full-screen object and writes the centred panel to `panel`, whose incoming value is
// never read. DialogScreen adds its component afterwards, to an object already inactive.
GameObject& DialogObject(Transform& canvas, const char* name, Vector2 panelSize, Transform*& panel, float shade) {
  RectTransform& rect = UIFactory::CreateStretched(canvas, name);
  rect.GetGameObject().SetActive(false);
  Image& dim = UIFactory::CreateImage(rect.GetTransform(), "Shade", "white");
  dim.Rect().Stretch();
  dim.Tint = Color(0, 0, 0, shade);
  panel = &UIFactory::CreateImage(rect.GetTransform(), "Panel", "panel", {0.5f, 0.5f}, {}, panelSize).GetTransform();
  return rect.GetGameObject();
}

Button& ReadableButton(Transform& parent, const char* name, const char* sprite, const char* text, Vector2 anchor,
                       Vector2 at, Vector2 size) {
  Button& button = UIFactory::CreateButton(parent, name, sprite, text, anchor, at, size);
  // A button without a "Text" child, or whose child has no Label, is returned as the factory made
  // it.
  if (Transform* child = button.GetTransform().Find("Text"))
    if (Label* label = child->GetGameObject().GetComponent<Label>()) {
      // A size of 20 becomes 28 and 40 stays 40, so the size never starts below the minimum set
      // next.
      label->FontSize = std::max(label->FontSize, SmallestTextSize);
      label->MinFontSize = SmallestTextSize;
    }
  return button;
}

}  // namespace Stonemere
