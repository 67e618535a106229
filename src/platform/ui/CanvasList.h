#pragma once
#include <vector>

namespace Stonemere {

class Canvas;

// The canvases of one interface runtime, so the frame's passes (layout, hit tests, drawing) need
// not search the scenes for them. A canvas joins its engine's runtime when it first wakes and
// leaves when it goes.
class CanvasList {
 public:
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  // Every active root canvas (one inside another is laid out with its root), lowest sort order
  // first.
  std::vector<Canvas*> Active() const;

 private:
  std::vector<Canvas*> _canvases;
};

}  // namespace Stonemere
