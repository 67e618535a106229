#pragma once
#include <string>
#include <vector>

#include "platform/input/InputProcessor.h"

namespace Stonemere {

// One binding of an action as the description gives it. A composite ("2DVector") is one entry
// followed by one entry per part ("up", "down", "left", "right"), as the bindings list shows it.
struct InputBinding {
  std::string Id;
  std::string Name;     // "2D Vector" for a composite, the part name for a part, else empty
  std::string Path;     // "<Keyboard>/space"; "2DVector" for a composite
  std::string Groups;   // binding groups, separated by ';'
  std::string Action;   // name of the action it belongs to
  std::vector<InputProcessor> Processors;
  std::vector<std::string> Interactions;
  bool IsComposite = false;
  bool IsPartOfComposite = false;
  std::string CompositeMode;  // "DigitalNormalized" (default), "Digital" or "Analog"
};

}  // namespace Stonemere
