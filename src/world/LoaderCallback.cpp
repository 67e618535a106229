/*
 * Fires the pending load once; the flag drops first, so later updates return at once.
 */
#include "world/LoaderCallback.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "world/Loader.h"

namespace Stonemere {

void LoaderCallback::Update() {
  if (!_isFirstUpdate) return;
  _isFirstUpdate = false;
  Loader::LoaderCallback(GetScene().GetEngine().Scenes());
}

}  // namespace Stonemere
