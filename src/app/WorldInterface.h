#pragma once

namespace Stonemere {

class Canvas;
class Scene;
class UIManager;

// No text of the interface is smaller than this (reference units), and none is drawn smaller
// than ReadableTextPixels on any window.
constexpr float SmallestTextSize = 28.0f;
constexpr float ReadableTextPixels = 14.0f;

// A phone held either way and a desktop window get the same size of interface: the scale follows
// width and height alike, and never shrinks the smallest text below the readable size.
void ScaleForReadableText(Canvas& canvas);

// The world scene's interface layer: the screen stack with the play screen as screen 0, the
// loading panel the world reports its start-up through, and the frames-per-second counter.
UIManager& BuildWorldInterface(Scene& scene);

}  // namespace Stonemere
