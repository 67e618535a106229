#pragma once

namespace Stonemere::SaveSlots {

// The save worker's slots for the game's saves; one save writes them in this order, so the
// record goes before the world, as it always has.
constexpr int Record = 0;
constexpr int World = 1;
constexpr int ToolBar = 2;

}  // namespace Stonemere::SaveSlots
