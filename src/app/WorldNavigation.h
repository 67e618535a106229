#pragma once

namespace Stonemere {

class GameObject;
class NavigationMesh;
class VoxelWorld;

// The world's navigation mesh, on the world's object: tiles over the chunk rows the terrain
// spans, kept built around the player as chunks stream in and change.
NavigationMesh& BuildWorldNavigation(GameObject& worldObject, VoxelWorld& world);

}  // namespace Stonemere
