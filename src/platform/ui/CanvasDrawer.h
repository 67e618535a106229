#pragma once

struct ImDrawList;

namespace Stonemere {

class Canvas;

// Builds the draw lists of the interface: every active canvas, lowest sort order first, each
// element in hierarchy order with its masks.
class CanvasDrawer {
 public:
  static void DrawAll(ImDrawList& list, float screenHeight);
  static void Draw(Canvas& canvas, ImDrawList& list, float screenHeight);
};

}  // namespace Stonemere
