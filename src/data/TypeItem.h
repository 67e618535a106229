#pragma once

namespace Stonemere {

// The kind of an item of the item catalog.
enum class TypeItem { None = 0, Block = 1, Tool = 2 };

}  // namespace Stonemere
