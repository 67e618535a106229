#pragma once

namespace Stonemere {

// The two currencies: coins and gems.
enum class TypeCoin { Gold = 0, Gem = 1 };

}  // namespace Stonemere
