#pragma once

namespace Stonemere {

// Where the player was when a shop visit began; sent with shop events. The member names are the
// text the analytics service receives.
enum class FROM { NONE = 0, _play_screen = 1, _level_up = 2, _complete_building = 3, _building_shop = 4 };

}  // namespace Stonemere
