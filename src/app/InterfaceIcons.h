#pragma once

namespace Stonemere {

class BlockTypeList;
class Renderer;

// Asks the renderer for the interface's icons: an isometric cube for every block item and a
// thumbnail of every building, under the icon names the catalogs give them.
void RequestInterfaceIcons(const BlockTypeList& types, Renderer* renderer);

}  // namespace Stonemere
