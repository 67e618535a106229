#pragma once

namespace Stonemere {

// How the navigation mesh reads the voxel world and how big its agents are. One tile covers
// one chunk column (16 × 16 cells, every loaded chunk of it from MinChunkY to MaxChunkY).
struct NavMeshSettings {
  // Recast's grid is finer than a block across, so that a one-block tunnel keeps a walkable
  // strip after the walls are pushed in by the whole cells within the agent's radius (a third
  // of a block), and one block high, since voxel floors only ever sit on whole cells.
  int CellsPerBlock = 3;
  float AgentHeight = 2.0f;  // blocks of headroom a walkable floor needs
  float AgentRadius = 0.4f;  // the walkable area keeps the whole cells within it off walls and edges
  float AgentClimb = 1.0f;   // a one-block step is walkable, two are not
  float MaxSlopeDegrees = 45.0f;
  // The vertical range of chunks a column's tile reads (chunk y coordinates, both included).
  int MinChunkY = -3;
  int MaxChunkY = 9;
  // Tiles are kept built within this many chunk columns of the centre (the player), 14 at most.
  int TileRadius = 4;
};

}  // namespace Stonemere
