/*
 * Remembers the manager and id a screen was registered with, and searches that manager's stack to
 * tell whether the screen is open.
 */
#include "ui/UIStack.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "ui/UIManager.h"

namespace Stonemere {

void UIStack::Init(UIManager* uiManager, int id) {
  _uiManager = uiManager;
  _id = id;
}

bool UIStack::OnStack() const {
  if (!_uiManager) return false;
  const std::vector<UIStack*>& stack = _uiManager->Stack();
  return std::find(stack.begin(), stack.end(), this) != stack.end();
}

}  // namespace Stonemere
