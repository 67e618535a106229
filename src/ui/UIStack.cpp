#include "ui/UIStack.h"

#include "platform/engine/GameObject.h"

namespace Stonemere {

void UIStack::Init(UIManager* uiManager, int id) {
  _uiManager = uiManager;
  _id = id;
}

void UIStack::DestroyChildren(GameObject* content) {
  if (!content) return;
  Transform& parent = content->GetTransform();
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    Transform* child = parent.GetChild(i);
    GameObject::Destroy(child->GetGameObject());
    child->SetParent(nullptr);
  }
}

}  // namespace Stonemere
