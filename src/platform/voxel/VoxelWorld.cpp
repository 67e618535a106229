#include "platform/voxel/VoxelWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/voxel/TerrainGeneratorBase.h"

namespace Stonemere {

namespace {

VoxelWorld* gInstance = nullptr;

constexpr int FloorDiv16(int v) { return v >> 4; }  // arithmetic shift floors negatives too

std::uint64_t PackCell(Vector3Int c) {
  constexpr std::uint64_t mask = (1ull << 21) - 1;
  return (std::uint64_t(std::uint32_t(c.x)) & mask) | ((std::uint64_t(std::uint32_t(c.y)) & mask) << 21) |
         ((std::uint64_t(std::uint32_t(c.z)) & mask) << 42);
}

}  // namespace

VoxelWorld::VoxelWorld() = default;

VoxelWorld::~VoxelWorld() {
  if (gInstance == this) gInstance = nullptr;
}

VoxelWorld* VoxelWorld::Instance() { return gInstance; }

void VoxelWorld::Awake() { gInstance = this; }

void VoxelWorld::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

std::uint64_t VoxelWorld::Key(Vector3Int c) { return PackCell(c); }

Vector3Int VoxelWorld::CellOf(Vector3d p) {
  return {int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z))};
}

Vector3Int VoxelWorld::ChunkCoordOfCell(Vector3Int cell) {
  return {FloorDiv16(cell.x), FloorDiv16(cell.y), FloorDiv16(cell.z)};
}

int VoxelWorld::VoxelIndexOfCell(Vector3Int cell) { return Chunk::Index(cell.x & 15, cell.y & 15, cell.z & 15); }

Chunk* VoxelWorld::GetChunk(Vector3Int chunkCoord) {
  const auto it = _chunks.find(Key(chunkCoord));
  return it == _chunks.end() ? nullptr : it->second.get();
}

const Chunk* VoxelWorld::GetChunk(Vector3Int chunkCoord) const {
  const auto it = _chunks.find(Key(chunkCoord));
  return it == _chunks.end() ? nullptr : it->second.get();
}

Chunk* VoxelWorld::GetChunkAt(Vector3d position, bool create) {
  const Vector3Int coord = ChunkCoordOf(position);
  return create ? &GetOrCreateChunk(coord) : GetChunk(coord);
}

bool VoxelWorld::ChunkIsRendered(Vector3Int chunkCoord) const {
  const Chunk* chunk = GetChunk(chunkCoord);
  return chunk && chunk->Rendered;
}

Chunk& VoxelWorld::GetOrCreateChunk(Vector3Int chunkCoord) {
  if (Chunk* existing = GetChunk(chunkCoord)) return *existing;
  return AdoptChunk(GenerateChunkNow(chunkCoord));
}

std::unique_ptr<Chunk> VoxelWorld::GenerateChunkNow(Vector3Int chunkCoord) {
  auto chunk = std::make_unique<Chunk>(chunkCoord);
  if (_terrain) _terrain->PaintChunk(*chunk);
  return chunk;
}

Chunk& VoxelWorld::AdoptChunk(std::unique_ptr<Chunk> chunk) {
  const Vector3Int coord = chunk->Coord();
  std::unique_ptr<Chunk>& slot = _chunks[Key(coord)];
  const std::uint32_t oldRevision = slot ? slot->Revision : 0;
  slot = std::move(chunk);
  slot->Revision = std::max(slot->Revision, oldRevision + 1);
  slot->Rendered = false;
  slot->QueuedForRefresh = false;
  NoteChanged(*slot);
  // Neighbours' border faces depend on this chunk's voxels.
  static constexpr Vector3Int sides[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3Int d : sides)
    if (Chunk* n = GetChunk(coord + d)) NoteChanged(*n);
  return *slot;
}

void VoxelWorld::RemoveChunk(Vector3Int chunkCoord) {
  if (_chunks.erase(Key(chunkCoord)) > 0) _removed.push_back(chunkCoord);
}

void VoxelWorld::MarkChunkRendered(Vector3Int chunkCoord) {
  Chunk* chunk = GetChunk(chunkCoord);
  if (!chunk) return;
  const bool first = !chunk->Rendered;
  chunk->Rendered = true;
  if (first) ChunkRendered.Invoke(*chunk);
}

std::vector<Vector3Int> VoxelWorld::TakeChangedChunks() {
  std::vector<Vector3Int> out;
  out.swap(_changed);
  for (Vector3Int c : out)
    if (Chunk* chunk = GetChunk(c)) chunk->QueuedForRefresh = false;
  return out;
}

std::vector<Vector3Int> VoxelWorld::TakeRemovedChunks() {
  std::vector<Vector3Int> out;
  out.swap(_removed);
  return out;
}

void VoxelWorld::NoteChanged(Chunk& chunk) {
  ++chunk.Revision;
  if (!chunk.QueuedForRefresh) {
    chunk.QueuedForRefresh = true;
    _changed.push_back(chunk.Coord());
  }
}

void VoxelWorld::TouchNeighbours(Vector3Int cell) {
  const int lx = cell.x & 15, ly = cell.y & 15, lz = cell.z & 15;
  const Vector3Int coord = ChunkCoordOfCell(cell);
  auto touch = [&](Vector3Int d) {
    if (Chunk* n = GetChunk(coord + d)) NoteChanged(*n);
  };
  if (lx == 0) touch({-1, 0, 0});
  if (lx == 15) touch({1, 0, 0});
  if (ly == 0) touch({0, -1, 0});
  if (ly == 15) touch({0, 1, 0});
  if (lz == 0) touch({0, 0, -1});
  if (lz == 15) touch({0, 0, 1});
}

void VoxelWorld::RefreshChunkAt(Vector3Int cell) {
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return;
  NoteChanged(*chunk);
  TouchNeighbours(cell);
  ChunkChanged.Invoke(chunk->Coord());
}

Voxel VoxelWorld::GetVoxel(Vector3d position, bool createChunk) {
  const Vector3Int cell = CellOf(position);
  if (createChunk) return GetOrCreateChunk(ChunkCoordOfCell(cell)).At(VoxelIndexOfCell(cell));
  return GetVoxel(cell);
}

Voxel VoxelWorld::GetVoxel(Vector3Int cell) const {
  const Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  return chunk ? chunk->At(VoxelIndexOfCell(cell)) : Voxel{};
}

bool VoxelWorld::IsSolid(Vector3Int cell) const {
  const Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return false;
  const Voxel& v = chunk->At(VoxelIndexOfCell(cell));
  return v.Type != Voxel::Empty && _blockTypes.At(v.Type).Solid;
}

void VoxelWorld::SetVoxel(Vector3Int cell, const Voxel& voxel, bool refresh) {
  Chunk& chunk = GetOrCreateChunk(ChunkCoordOfCell(cell));
  chunk.At(VoxelIndexOfCell(cell)) = voxel;
  if (!voxel.IsEmpty()) chunk.HasContent = true;
  NoteChanged(chunk);
  TouchNeighbours(cell);
  // An immediate refresh tells listeners now, so the renderer can rebuild the mesh this frame.
  if (refresh) ChunkChanged.Invoke(chunk.Coord());
}

bool VoxelWorld::VoxelPlace(Vector3d position, int typeIndex, Color32 tint, float amount, int /*rotation*/,
                            bool playSound, bool refresh) {
  if (typeIndex <= 0 || !_blockTypes.IsValid(typeIndex)) return false;
  const BlockType& type = _blockTypes.At(typeIndex);
  const Vector3Int cell = CellOf(position);
  Voxel v;
  v.Type = std::uint16_t(typeIndex);
  v.Opacity = type.Opacity;
  v.Tint = tint;
  if (type.IsWater) {
    const float level = std::clamp(amount, 0.0f, 1.0f) * float(type.WaterHeight);
    v.WaterLevel = std::uint8_t(std::clamp(int(std::lround(level)), 1, 15));
  }
  SetVoxel(cell, v, refresh);
  GetChunk(ChunkCoordOfCell(cell))->Modified = true;
  _damage.erase(PackCell(cell));
  if (playSound && !type.PlaceSound.empty()) SoundRequested.Invoke(type.PlaceSound, CenterOf(cell));
  VoxelPlaced.Invoke(cell, typeIndex);
  return true;
}

bool VoxelWorld::VoxelDestroy(Vector3d position, bool playSound, bool refresh) {
  const Vector3Int cell = CellOf(position);
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return false;
  const Voxel old = chunk->At(VoxelIndexOfCell(cell));
  if (old.IsEmpty()) return false;
  SetVoxel(cell, Voxel{}, refresh);
  chunk->Modified = true;
  _damage.erase(PackCell(cell));
  const BlockType& type = _blockTypes.At(old.Type);
  if (playSound && !type.BreakSound.empty()) SoundRequested.Invoke(type.BreakSound, CenterOf(cell));
  VoxelDestroyed.Invoke(cell, old.Type);
  return true;
}

bool VoxelWorld::IsOverlappingColliders(Vector3d position, int typeIndex) const {
  if (!ColliderOverlapQuery || !_blockTypes.IsValid(typeIndex) || !_blockTypes.At(typeIndex).Solid) return false;
  const Vector3Int cell = CellOf(position);
  const Vector3d lo{double(cell.x), double(cell.y), double(cell.z)};
  return ColliderOverlapQuery(lo, lo + Vector3d{1, 1, 1});
}

bool VoxelWorld::RayCast(Vector3d origin, Vector3 direction, VoxelHit& hit, float maxDistance, int minOpacity,
                         ColliderFilter /*colliders*/, int layerMask, bool createChunks) {
  hit = VoxelHit{};
  const Vector3d dir = Vector3d(direction).Normalized();
  if (dir.SqrMagnitude() == 0.0) return false;
  const double reach = maxDistance > 0.0f ? double(maxDistance) : double(DefaultRayDistance);

  int cell[3] = {int(std::floor(origin.x)), int(std::floor(origin.y)), int(std::floor(origin.z))};
  const double o[3] = {origin.x, origin.y, origin.z};
  const double d[3] = {dir.x, dir.y, dir.z};
  int step[3];
  double tMax[3], tDelta[3];
  for (int a = 0; a < 3; ++a) {
    if (d[a] > 0) {
      step[a] = 1;
      tDelta[a] = 1.0 / d[a];
      tMax[a] = (cell[a] + 1 - o[a]) * tDelta[a];
    } else if (d[a] < 0) {
      step[a] = -1;
      tDelta[a] = -1.0 / d[a];
      tMax[a] = (o[a] - cell[a]) * tDelta[a];
    } else {
      step[a] = 0;
      tDelta[a] = INFINITY;
      tMax[a] = INFINITY;
    }
  }

  Vector3Int chunkCoord{FloorDiv16(cell[0]), FloorDiv16(cell[1]), FloorDiv16(cell[2])};
  Chunk* chunk = createChunks ? &GetOrCreateChunk(chunkCoord) : GetChunk(chunkCoord);
  // Tests one cell; the chunk pointer is looked up again only when the cell leaves it.
  auto stopsAt = [&](int cx, int cy, int cz, int enteredAxis, double t) {
    const Vector3Int here{FloorDiv16(cx), FloorDiv16(cy), FloorDiv16(cz)};
    Chunk* c = chunk;
    if (!(here == chunkCoord)) c = createChunks ? &GetOrCreateChunk(here) : GetChunk(here);
    if (!c) return false;
    const int index = Chunk::Index(cx & 15, cy & 15, cz & 15);
    const Voxel& v = c->At(index);
    if (v.Type == Voxel::Empty || v.Type == Voxel::Hole || v.Opacity < minOpacity) return false;
    const BlockType& type = _blockTypes.At(v.Type);
    if (!(layerMask & (1 << type.Layer))) return false;
    hit.HitChunk = c;
    hit.VoxelIndex = index;
    hit.Cell = {cx, cy, cz};
    hit.VoxelCenter = CenterOf(hit.Cell);
    hit.VoxelPosition = hit.VoxelCenter;
    if (enteredAxis >= 0) {
      float n[3] = {0, 0, 0};
      n[enteredAxis] = float(-step[enteredAxis]);
      hit.Normal = {n[0], n[1], n[2]};
    }
    hit.Point = origin + dir * t;
    hit.Distance = float(t);
    hit.Type = &type;
    return true;
  };

  if (stopsAt(cell[0], cell[1], cell[2], -1, 0.0)) return true;
  for (;;) {
    const double t = std::min({tMax[0], tMax[1], tMax[2]});
    if (t > reach) return false;
    int tied[3], count = 0;
    for (int a = 0; a < 3; ++a)
      if (tMax[a] == t) tied[count++] = a;
    // Where the ray crosses an edge or a corner exactly, it also touches the cells beside
    // the diagonal; test those first so nothing at an edge is skipped.
    if (count > 1) {
      for (int mask = 1; mask < (1 << count) - 1; ++mask) {
        int c[3] = {cell[0], cell[1], cell[2]};
        int first = -1;
        for (int i = 0; i < count; ++i)
          if (mask & (1 << i)) {
            c[tied[i]] += step[tied[i]];
            if (first < 0) first = tied[i];
          }
        if (stopsAt(c[0], c[1], c[2], first, t)) return true;
      }
    }
    for (int i = 0; i < count; ++i) {
      cell[tied[i]] += step[tied[i]];
      tMax[tied[i]] += tDelta[tied[i]];
    }
    const Vector3Int here{FloorDiv16(cell[0]), FloorDiv16(cell[1]), FloorDiv16(cell[2])};
    if (!(here == chunkCoord)) {
      chunkCoord = here;
      chunk = createChunks ? &GetOrCreateChunk(chunkCoord) : GetChunk(chunkCoord);
    }
    if (stopsAt(cell[0], cell[1], cell[2], tied[0], t)) return true;
  }
}

float VoxelWorld::DamageOf(Vector3Int cell) const {
  const auto it = _damage.find(PackCell(cell));
  return it == _damage.end() ? 0.0f : it->second;
}

int VoxelWorld::RayHit(Vector3d origin, Vector3 direction, int damage, float hitRange, int damageRadius) {
  VoxelHit hit;
  if (!RayCast(origin, direction, hit, hitRange)) return 0;
  int damaged = 0;
  const int r = std::max(0, damageRadius);
  for (int dy = -r; dy <= r; ++dy)
    for (int dz = -r; dz <= r; ++dz)
      for (int dx = -r; dx <= r; ++dx) {
        if (dx * dx + dy * dy + dz * dz > r * r) continue;
        const Vector3Int cell = hit.Cell + Vector3Int{dx, dy, dz};
        const Voxel v = GetVoxel(cell);
        if (v.IsEmpty() || v.IsHole()) continue;
        const BlockType& type = _blockTypes.At(v.Type);
        if (type.IsBedrock || type.ForAutoBuilding || type.IsWater) continue;
        float& total = _damage[PackCell(cell)];
        total += float(damage);
        ++damaged;
        if (total >= type.Resistance) VoxelDestroy(CenterOf(cell), true, true);
      }
  return damaged;
}

}  // namespace Stonemere
