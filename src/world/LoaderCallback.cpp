#include "world/LoaderCallback.h"

#include "world/Loader.h"

namespace Stonemere {

void LoaderCallback::Update() {
  if (!_isFirstUpdate) return;
  _isFirstUpdate = false;
  Loader::LoaderCallback();
}

}  // namespace Stonemere
