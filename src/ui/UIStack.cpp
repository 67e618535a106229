#include "ui/UIStack.h"

#include "platform/engine/GameObject.h"

namespace Stonemere {

void UIStack::Init(UIManager* uiManager, int id) {
  _uiManager = uiManager;
  _id = id;
}

}  // namespace Stonemere
