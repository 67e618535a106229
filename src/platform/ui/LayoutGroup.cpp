/*
 * Supplies what the layouts share: the list of children to place and the resizing of the element
 * to its content.
 */
#include "platform/ui/LayoutGroup.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
  std::vector<RectTransform*> children;
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->GetGameObject();
    if (!object.ActiveSelf() || object.IsDestroyed()) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) children.push_back(rect);
  }
  return children;
}

bool LayoutGroup::FitHeight(float height) {
  RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  if (!own) return false;
  const float current = own->CachedRect().Height;
  // Without this tolerance, rounding differences could keep reporting a change and ask for another
  // layout.
  if (std::fabs(current - height) < 0.01f) return false;
  // SizeDelta is relative to the anchors, so the difference is added: a height of 200 made of 150
  // from the anchors and 50 here reaches 230 with 80.
  own->SizeDelta.y += height - current;
  return true;
}

}  // namespace Stonemere
