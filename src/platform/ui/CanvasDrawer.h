#pragma once

struct ImDrawList;

namespace Stonemere {

class Canvas;
class CanvasList;

// Builds the draw lists of the interface: every active canvas, lowest sort order first, each
// element in hierarchy order with its masks.
class CanvasDrawer {
 public:
  // Draws what the frame's layout pass placed (the interface runtime runs it after the tweens).
  static void DrawAll(const CanvasList& canvases, ImDrawList& list, float screenHeight);
  // Lays the canvas out first when asked.
  static void Draw(Canvas& canvas, ImDrawList& list, float screenHeight, bool layOut = true);
};

}  // namespace Stonemere
