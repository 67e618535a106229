#pragma once
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Label.h"

namespace Stonemere {

class Button;
class Canvas;
class GameObject;
class ScrollRect;
class Transform;
class Scene;
class UIManager;

// No text of the interface is smaller than this (reference units), and none is drawn smaller
// than ReadableTextPixels on any window.
constexpr float SmallestTextSize = 28.0f;
constexpr float ReadableTextPixels = 14.0f;

// A phone held either way and a desktop window get the same size of interface: the scale follows
// width and height alike, and never shrinks the smallest text below the readable size.
void ScaleForReadableText(Canvas& canvas);

// A dark panel over every screen of its scene, on a canvas of its own, for what the player waits
// through (the world's loading panel, the menu's wait for the adverts).
GameObject& CoverPanel(Scene& scene, Transform& parent, const char* name);

// The world scene's interface layer: the screen stack with the play screen as screen 0, the
// loading panel the world reports its start-up through, and the frames-per-second counter.
UIManager& BuildWorldInterface(Scene& scene);

// A label with a soft shadow that keeps to one line.
Label& ShadowedLabel(Transform& parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 at,
                     Vector2 box, TextAnchor alignment = TextAnchor::MiddleLeft);
// A scrolling grid under `parent`: a see-through viewport (it catches drags between the cells)
// carrying the ScrollRect, masking a fitted, centred grid content anchored to its top.
ScrollRect& CreateScrollGrid(Transform& parent, const char* name, Vector2 cellSize, Vector2 spacing);
// A screen's object over the whole canvas, inactive until it is pushed: what is behind dimmed
// (`shade`, its "Shade" child), and a centred panel (`panel`) for its contents.
GameObject& DialogObject(Transform& canvas, const char* name, Vector2 panelSize, Transform*& panel,
                         float shade = 0.55f);
// The same with its screen component, of type `Screen`.
template <typename Screen>
Screen& DialogScreen(Transform& canvas, const char* name, Vector2 panelSize, Transform*& panel, float shade = 0.55f) {
  return DialogObject(canvas, name, panelSize, panel, shade).AddComponent<Screen>();
}
// A button whose label never fits itself below the smallest text size.
Button& ReadableButton(Transform& parent, const char* name, const char* sprite, const char* text, Vector2 anchor,
                       Vector2 at, Vector2 size);

}  // namespace Stonemere
