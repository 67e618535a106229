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
  int BorderBlocks = 0;  // blocks of the neighbour columns read around the tile
  int OriginX = 0, OriginZ = 0;  // world cell of the heightfield's first block
};

TileGrid MakeGrid(const NavTileSnapshot& snapshot, const NavMeshSettings& settings) {
  TileGrid grid;
  rcConfig& c = grid.Config;
  const int perBlock = std::max(settings.CellsPerBlock, 1);
  c.cs = 1.0f / float(perBlock);
  c.ch = 1.0f;
  c.walkableSlopeAngle = settings.MaxSlopeDegrees;
  c.walkableHeight = int(std::ceil(settings.AgentHeight / c.ch));
  c.walkableClimb = int(std::floor(settings.AgentClimb / c.ch));
  c.walkableRadius = int(std::ceil(settings.AgentRadius / c.cs - 1e-4f));
  // Recast needs three cells beyond the radius around a tile; read whole blocks of them.
  grid.BorderBlocks = (c.walkableRadius + 3 + perBlock - 1) / perBlock;
  c.borderSize = grid.BorderBlocks * perBlock;
  c.tileSize = Chunk::Size * perBlock;
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  c.maxEdgeLen = 12 * perBlock;
  c.maxSimplificationError = 0.9f;
  c.minRegionArea = 4;
  c.mergeRegionArea = 20;
  c.maxVertsPerPoly = 6;
  grid.OriginX = snapshot.Column().x * Chunk::Size - grid.BorderBlocks;
  grid.OriginZ = snapshot.Column().y * Chunk::Size - grid.BorderBlocks;
  c.bmin[0] = float(grid.OriginX);
  c.bmin[1] = float(snapshot.MinCellY());
  c.bmin[2] = float(grid.OriginZ);
  c.bmax[0] = c.bmin[0] + float(c.width) * c.cs;
  c.bmax[1] = float(snapshot.EndCellY());
  c.bmax[2] = c.bmin[2] + float(c.height) * c.cs;
  return grid;
}

// Each run of solid cells of a block column becomes a span in every Recast cell of that block;
// its top is walkable unless water stands on it.
bool AddBlockColumn(rcContext& ctx, rcHeightfield& hf, const TileGrid& grid, const std::vector<Cell>& cells,
                    int blockX, int blockZ) {
  const int perBlock = grid.Config.tileSize / Chunk::Size;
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
    for (int cz = 0; cz < perBlock; ++cz)
      for (int cx = 0; cx < perBlock; ++cx)
        if (!rcAddSpan(&ctx, hf, blockX * perBlock + cx, blockZ * perBlock + cz, (unsigned short)runStart,
                       (unsigned short)y, area, grid.Config.walkableClimb))
          return false;
    runStart = -1;
  }
  return true;
}

bool Rasterize(rcContext& ctx, const NavTileSnapshot& snapshot, const TileGrid& grid, rcHeightfield& hf) {
  const rcConfig& c = grid.Config;
  if (!rcCreateHeightfield(&ctx, hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
  const int blocks = Chunk::Size + 2 * grid.BorderBlocks;
  std::vector<Cell> cells;
  for (int bz = 0; bz < blocks; ++bz)
    for (int bx = 0; bx < blocks; ++bx) {
      snapshot.ReadColumn(grid.OriginX + bx, grid.OriginZ + bz, cells);
      if (!AddBlockColumn(ctx, hf, grid, cells, bx, bz)) return false;
    }
  return true;
}

bool BuildPolygons(rcContext& ctx, const TileGrid& grid, RecastParts& parts, std::string& error) {
  const rcConfig& c = grid.Config;
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *parts.Solid);
  // These two keep spans with more headroom than they are given; a voxel opening is whole
  // blocks, so one exactly the agent's height passes with one less.
  rcFilterLedgeSpans(&ctx, c.walkableHeight - 1, c.walkableClimb, *parts.Solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight - 1, *parts.Solid);
  if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *parts.Solid, *parts.Compact))
    return error = "the compact heightfield could not be built", false;
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *parts.Compact))
    return error = "the walkable area could not be eroded", false;
  if (!rcBuildLayerRegions(&ctx, *parts.Compact, c.borderSize, c.minRegionArea))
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
