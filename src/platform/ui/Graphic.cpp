#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenManager.h"

namespace Stonemere {

// Fades and other float tweens may name a graphic as their target.
Graphic::~Graphic() {
  if (TweenManager* tweens = TweensOf(*this)) tweens->StopTweens(this);
}

void Graphic::Awake() {
  if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::Rect() const {
  if (_rect && !_rect->IsDestroyed()) return *_rect;
  _rect = GetGameObject().GetComponent<RectTransform>();
  if (!_rect) _rect = &GetGameObject().AddComponent<RectTransform>();
  return *_rect;
}

}  // namespace Stonemere
