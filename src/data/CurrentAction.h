#pragma once

namespace Stonemere {

// What a tap or hold on the world does: place a block, fill a ghost of the building under
// construction, mine, or move the building preview.
enum class CurrentAction { Block = 0, Build = 1, Hit = 2, PreviewBuilding = 3 };

}  // namespace Stonemere
