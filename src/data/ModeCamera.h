/*
 * Gives the two camera modes the fixed 32-bit values 0 and 1.
 */
#pragma once
#include <cstdint>

namespace Stonemere {

enum class ModeCamera : std::int32_t { FirstPerson = 0, ThirdPerson = 1 };

}  // namespace Stonemere
