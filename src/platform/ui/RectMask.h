#pragma once
#include "platform/engine/Component.h"

namespace Stonemere {

// Clips everything below this element to its rectangle, for drawing and for pointer hits.
class RectMask : public Component {};

}  // namespace Stonemere
