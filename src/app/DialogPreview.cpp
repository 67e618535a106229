/*
 * Waits until the top screen's ID is 0, then calls Open just once.
 */
#include "app/DialogPreview.h"

#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

void DialogPreview::Update() {
  if (_shown || !Manager || !Open || !Manager->Top() || Manager->Top()->ID() != 0) return;
  _shown = true;
  Open();
}

}  // namespace Stonemere
