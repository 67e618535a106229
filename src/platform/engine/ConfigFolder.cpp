/*
 * Works out the default on each call instead of storing it, so a later ContentFolder::SetPath
 * moves it too.
 */
#include "platform/engine/ConfigFolder.h"

#include "platform/engine/ContentFolder.h"

namespace Stonemere {

std::filesystem::path ConfigFolder::Path() {
  if (!_path.empty()) return _path;
  return ContentFolder::Path().parent_path() / "config";
}

}  // namespace Stonemere
