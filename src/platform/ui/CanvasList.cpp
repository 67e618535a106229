/*
 * Keeps unowned pointers to canvases and picks out the roots to lay out, hit-test and draw; a
 * canvas must be removed before it is freed.
 */
#include "platform/ui/CanvasList.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Stonemere {

void CanvasList::Add(Canvas& canvas) {
  if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) _canvases.push_back(&canvas);
}

void CanvasList::Remove(Canvas& canvas) { std::erase(_canvases, &canvas); }

std::vector<Canvas*> CanvasList::Active() const {
  std::vector<Canvas*> found;
  for (Canvas* c : _canvases) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
    const Transform* parent = c->GetTransform().Parent();
    if (parent && parent->GetGameObject().GetComponentInParent<Canvas>()) continue;
    found.push_back(c);
  }
  // The sort is stable, so canvases with equal SortOrder keep the order they were added in.
  std::stable_sort(found.begin(), found.end(), [](Canvas* a, Canvas* b) { return a->SortOrder < b->SortOrder; });
  return found;
}

}  // namespace Stonemere
