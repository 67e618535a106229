#include "platform/navigation/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <vector>

#include "platform/navigation/NavTileSnapshot.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

void NavTileData::Free::operator()(unsigned char* data) const { dtFree(data); }

namespace {

using Cell = NavTileSnapshot::Cell;

// Frees what Recast allocated, whichever step fails.
struct RecastParts {
  rcHeightfield* Solid = rcAllocHeightfield();
  rcCompactHeightfield* Compact = rcAllocCompactHeightfield();
  rcContourSet* Contours = rcAllocContourSet();
  rcPolyMesh* Mesh = rcAllocPolyMesh();
  ~RecastParts() {
    rcFreeHeightField(Solid);
    rcFreeCompactHeightfield(Compact);
    rcFreeContourSet(Contours);
    rcFreePolyMesh(Mesh);
  }
};

struct TileGrid {
  rcConfig Config{};
  int PerBlock = 1;
  int OriginX = 0, OriginZ = 0;  // world block of the tile's first cell (inside the border)
};

TileGrid MakeGrid(const NavTileSnapshot& snapshot, const NavMeshSettings& settings) {
  TileGrid grid;
  rcConfig& c = grid.Config;
  grid.PerBlock = std::max(settings.CellsPerBlock, 1);
  c.cs = 1.0f / float(grid.PerBlock);
  c.ch = 1.0f;
  c.walkableSlopeAngle = settings.MaxSlopeDegrees;
  c.walkableHeight = int(std::ceil(settings.AgentHeight / c.ch));
  c.walkableClimb = int(std::floor(settings.AgentClimb / c.ch));
  // Whole cells within the radius: the crowd keeps the rest of it off walls itself.
  c.walkableRadius = int(std::floor(settings.AgentRadius / c.cs + 1e-4f));
  c.borderSize = c.walkableRadius + 3;  // what Recast needs around a tile to match its neighbours
  c.tileSize = Chunk::Size * grid.PerBlock;
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  c.maxEdgeLen = 12 * grid.PerBlock;
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 4;
  c.mergeRegionArea = 20;
  c.maxVertsPerPoly = 6;
  grid.OriginX = snapshot.Column().x * Chunk::Size;
  grid.OriginZ = snapshot.Column().y * Chunk::Size;
  const float border = float(c.borderSize) * c.cs;
  c.bmin[0] = float(grid.OriginX) - border;
  c.bmin[1] = float(snapshot.MinCellY());
  c.bmin[2] = float(grid.OriginZ) - border;
  c.bmax[0] = c.bmin[0] + float(c.width) * c.cs;
  c.bmax[1] = float(snapshot.EndCellY());
  c.bmax[2] = c.bmin[2] + float(c.height) * c.cs;
  return grid;
}

// The heightfield's cells [first, end) that lie in a block (relative to the tile's first block).
void CellsOfBlock(const TileGrid& grid, int block, int& first, int& end) {
  first = std::max(block * grid.PerBlock + grid.Config.borderSize, 0);
  end = std::min((block + 1) * grid.PerBlock + grid.Config.borderSize, grid.Config.width);
}

// Each run of solid cells of a block column becomes a span in every Recast cell of that block;
// its top is walkable unless water stands on it.
bool AddBlockColumn(rcContext& ctx, rcHeightfield& hf, const TileGrid& grid, const std::vector<Cell>& cells,
                    int blockX, int blockZ) {
  int x0, x1, z0, z1;
  CellsOfBlock(grid, blockX, x0, x1);
  CellsOfBlock(grid, blockZ, z0, z1);
  const int rows = int(cells.size());
  int runStart = -1;
  for (int y = 0; y <= rows; ++y) {
    const Cell cell = y < rows ? cells[std::size_t(y)] : Cell::Air;
    if (cell == Cell::Solid) {
      if (runStart < 0) runStart = y;
      continue;
    }
    if (runStart < 0) continue;
    const unsigned char area = cell == Cell::Water ? RC_NULL_AREA : RC_WALKABLE_AREA;
    for (int cz = z0; cz < z1; ++cz)
      for (int cx = x0; cx < x1; ++cx)
        if (!rcAddSpan(&ctx, hf, cx, cz, (unsigned short)runStart, (unsigned short)y, area, grid.Config.walkableClimb))
          return false;
    runStart = -1;
  }
  return true;
}

bool Rasterize(rcContext& ctx, const NavTileSnapshot& snapshot, const TileGrid& grid, rcHeightfield& hf) {
  const rcConfig& c = grid.Config;
  if (!rcCreateHeightfield(&ctx, hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
  // Blocks of the neighbour columns the border reaches into, on each side.
  const int borderBlocks = (c.borderSize + grid.PerBlock - 1) / grid.PerBlock;
  std::vector<Cell> cells;
  for (int bz = -borderBlocks; bz < Chunk::Size + borderBlocks; ++bz)
    for (int bx = -borderBlocks; bx < Chunk::Size + borderBlocks; ++bx) {
      snapshot.ReadColumn(grid.OriginX + bx, grid.OriginZ + bz, cells);
      if (!AddBlockColumn(ctx, hf, grid, cells, bx, bz)) return false;
    }
  return true;
}

bool BuildPolygons(rcContext& ctx, const TileGrid& grid, RecastParts& parts, std::string& error) {
  const rcConfig& c = grid.Config;
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *parts.Solid);
  // No ledge filter: voxel floors have no slopes, and the erosion below already keeps the
  // walkable area off drops (a neighbour out of climbing reach is an edge to it).
  // The filter keeps spans with more headroom than it is given; a voxel opening is whole
  // blocks, so one exactly the agent's height passes with one less.
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight - 1, *parts.Solid);
  if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *parts.Solid, *parts.Compact))
    return error = "the compact heightfield could not be built", false;
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *parts.Compact))
    return error = "the walkable area could not be eroded", false;
  if (!rcBuildRegionsMonotone(&ctx, *parts.Compact, c.borderSize, c.minRegionArea, c.mergeRegionArea))
    return error = "the regions could not be built", false;
  if (!rcBuildContours(&ctx, *parts.Compact, c.maxSimplificationError, c.maxEdgeLen, *parts.Contours))
    return error = "the contours could not be built", false;
  if (parts.Contours->nconts == 0) return true;
  if (!rcBuildPolyMesh(&ctx, *parts.Contours, c.maxVertsPerPoly, *parts.Mesh))
    return error = "the polygon mesh could not be built", false;
  return true;
}

bool MakeTileData(const NavTileSnapshot& snapshot, const NavMeshSettings& settings, const TileGrid& grid,
                  RecastParts& parts, NavTileData& out, std::string& error) {
  rcPolyMesh& mesh = *parts.Mesh;
  for (int i = 0; i < mesh.npolys; ++i) mesh.flags[i] = mesh.areas[i] == RC_WALKABLE_AREA ? 1 : 0;
  dtNavMeshCreateParams p{};
  p.verts = mesh.verts;
  p.vertCount = mesh.nverts;
  p.polys = mesh.polys;
  p.polyAreas = mesh.areas;
  p.polyFlags = mesh.flags;
  p.polyCount = mesh.npolys;
  p.nvp = mesh.nvp;
  // No detail mesh: voxel floors are flat, so Detour's own triangles of the polygons are exact.
  p.walkableHeight = settings.AgentHeight;
  p.walkableRadius = settings.AgentRadius;
  p.walkableClimb = settings.AgentClimb;
  p.tileX = snapshot.Column().x;
  p.tileY = snapshot.Column().y;
  p.tileLayer = 0;
  rcVcopy(p.bmin, mesh.bmin);
  rcVcopy(p.bmax, mesh.bmax);
  p.cs = grid.Config.cs;
  p.ch = grid.Config.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return error = "Detour refused the tile's polygons", false;
  out.Data.reset(data);
  out.Size = size;
  out.Polygons = mesh.npolys;
  return true;
}

}  // namespace

bool NavTileBuilder::Build(const NavTileSnapshot& snapshot, const NavMeshSettings& settings, NavTileData& out,
                           std::string& error) {
  out = NavTileData{};
  out.Column = snapshot.Column();
  if (!snapshot.HasOwnChunks()) return true;
  rcContext ctx(false);
  const TileGrid grid = MakeGrid(snapshot, settings);
  RecastParts parts;
  if (!Rasterize(ctx, snapshot, grid, *parts.Solid)) return error = "the heightfield could not be filled", false;
  if (!BuildPolygons(ctx, grid, parts, error)) return false;
  if (parts.Contours->nconts == 0 || parts.Mesh->npolys == 0) return true;
  return MakeTileData(snapshot, settings, grid, parts, out, error);
}

}  // namespace Stonemere
