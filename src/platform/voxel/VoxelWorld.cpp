/*
 * Joins the world's parts into edits, queries and a frame update. Edits pass through SetVoxel into
 * the chunk map; placing and destroying add the modified mark, the damage reset, sound and events
 * around it. RayCast merges the voxel walk with the physics layer's answer, and RayHit turns its
 * result into damage and broken blocks. Update takes in a finished save, then moves the origin,
 * then streams chunks around the anchor.
 */
#include "platform/voxel/VoxelWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/WorldStore.h"

namespace Stonemere {

VoxelWorld::VoxelWorld() = default;

// The order matters: the save and the streaming work end before the chunks they use are cleared,
// and spares are released last because clearing can add to them.
VoxelWorld::~VoxelWorld() {
  _saver.WaitForSave();
  _streamer.Shutdown();
  _chunks.Clear();
  // What a closed world's chunks leave behind is not needed until another world streams.
  VoxelBlockPool::ReleaseSpares();
}

// The pivot is global rather than a member, so a new world resets it instead of starting with the
// shift of an earlier one.
void VoxelWorld::Awake() {
  FloatingOrigin::SetPivot({});
}

// The chunks stay readable until the destructor, which makes these two calls again.
void VoxelWorld::OnDestroy() {
  _saver.WaitForSave();
  _streamer.Shutdown();
}

Chunk* VoxelWorld::GetChunkAt(Vector3d position, bool create) {
  const Vector3Int coord = ChunkCoordOf(position);
  return create ? &GetOrCreateChunk(coord) : GetChunk(coord);
}

bool VoxelWorld::ChunkIsRendered(Vector3Int chunkCoord) const {
  const Chunk* chunk = GetChunk(chunkCoord);
  return chunk && chunk->Rendered;
}

void VoxelWorld::MarkChunkRendered(Vector3Int chunkCoord) {
  Chunk* chunk = GetChunk(chunkCoord);
  if (!chunk) return;
  chunk->Rendered = true;
  // Every drawn mesh, the first and each rebuild after an edit: what is seen there has changed.
  ChunkRendered.Invoke(*chunk);
}

// The event names only the cell's own chunk, even for a border cell; touched neighbours reach the
// renderer through the change queue.
void VoxelWorld::RefreshChunkAt(Vector3Int cell) {
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return;
  _chunks.NoteCellChanged(*chunk, cell);
  ChunkChanged.Invoke(chunk->Coord());
}

Voxel VoxelWorld::GetVoxel(Vector3d position, bool createChunk) {
  const Vector3Int cell = CellOf(position);
  // The const At is chosen because chunks share storage with a save snapshot until written to, and
  // a read should not count as a write.
  if (createChunk) return std::as_const(GetOrCreateChunk(ChunkCoordOfCell(cell))).At(VoxelIndexOfCell(cell));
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

// With refresh false only the event is left out; the chunk map still records the edit for
// TakeChangedChunks.
void VoxelWorld::SetVoxel(Vector3Int cell, const Voxel& voxel, bool refresh) {
  Chunk& chunk = GetOrCreateChunk(ChunkCoordOfCell(cell));
  _chunks.Write(chunk, cell, voxel);
  // An immediate refresh tells listeners now, so the renderer can rebuild the mesh this frame.
  if (refresh) ChunkChanged.Invoke(chunk.Coord());
}

bool VoxelWorld::VoxelPlace(Vector3d position, int typeIndex, Color32 tint, float amount, int /*rotation*/,
                            bool playSound, bool refresh) {
  // Index 0 is refused too, so a cell is emptied through VoxelDestroy.
  if (typeIndex <= 0 || !_blockTypes.IsValid(typeIndex)) return false;
  const BlockType& type = _blockTypes.At(typeIndex);
  const Vector3Int cell = CellOf(position);
  Voxel v;
  v.Type = std::uint16_t(typeIndex);
  v.Opacity = type.Opacity;
  v.Tint = tint;
  if (type.IsWater) {
    const float level = std::clamp(amount, 0.0f, 1.0f) * float(type.WaterHeight);
    // A WaterHeight of 12 with amount 0.5 gives level 6. Amount 0 still gives 1, and anything
    // above 15 is cut to 15.
    v.WaterLevel = std::uint8_t(std::clamp(int(std::lround(level)), 1, 15));
  }
  SetVoxel(cell, v, refresh);
  // SetVoxel has created the chunk if it was missing, so this lookup has to follow it.
  GetChunk(ChunkCoordOfCell(cell))->Modified = true;
  _damage.Forget(cell);
  if (playSound && !type.PlaceSound.empty()) SoundRequested.Invoke(type.PlaceSound, CenterOf(cell));
  VoxelPlaced.Invoke(cell, typeIndex);
  return true;
}

bool VoxelWorld::VoxelDestroy(Vector3d position, bool playSound, bool refresh) {
  const Vector3Int cell = CellOf(position);
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return false;
  // Taken as a copy, since the cell is overwritten before the sound and the event need the old
  // type.
  const Voxel old = std::as_const(*chunk).At(VoxelIndexOfCell(cell));
  if (old.IsEmpty()) return false;
  SetVoxel(cell, Voxel{}, refresh);
  chunk->Modified = true;
  _damage.Forget(cell);
  const BlockType& type = _blockTypes.At(old.Type);
  if (playSound && !type.BreakSound.empty()) SoundRequested.Invoke(type.BreakSound, CenterOf(cell));
  VoxelDestroyed.Invoke(cell, old.Type);
  return true;
}

bool VoxelWorld::IsOverlappingColliders(Vector3d position, int typeIndex) const {
  if (!ColliderOverlapQuery || !_blockTypes.IsValid(typeIndex) || !_blockTypes.At(typeIndex).Solid) return false;
  const Vector3Int cell = CellOf(position);
  // The box is the whole cell, not a box around position: (2.7, 5.1, -0.3) tests from (2, 5, -1)
  // to (3, 6, 0).
  const Vector3d lo{double(cell.x), double(cell.y), double(cell.z)};
  return ColliderOverlapQuery(lo, lo + Vector3d{1, 1, 1});
}

bool VoxelWorld::RayCast(Vector3d origin, Vector3 direction, VoxelHit& hit, float maxDistance, int minOpacity,
                         ColliderFilter colliders, int layerMask, bool createChunks) {
  hit = VoxelHit{};
  const Vector3d dir = Vector3d(direction).Normalized();
  if (dir.SqrMagnitude() == 0.0) return false;
  // A maxDistance of zero or less means DefaultRayDistance, not an empty ray. With createChunks
  // that can generate many chunks in one call: 1000 units along one axis cross more than 60.
  const double reach = maxDistance > 0.0f ? double(maxDistance) : double(DefaultRayDistance);
  const VoxelRayWalk::ChunkLookup chunkAt = [this, createChunks](Vector3Int coord) {
    return createChunks ? &GetOrCreateChunk(coord) : GetChunk(coord);
  };
  const bool voxel = _rayWalk.Cast(origin, dir, reach, minOpacity, layerMask, chunkAt, hit);
  if (!ColliderRayQuery) return voxel;
  float distance = 0.0f;
  Vector3 normal;
  // A collider wins only when strictly nearer. With a voxel at 4.0, a collider at 3.5 replaces it
  // and one at 4.0 does not.
  const float limit = voxel ? hit.Distance : float(reach);
  if (!ColliderRayQuery(origin, dir.ToVector3(), limit, colliders, layerMask, distance, normal) || distance >= limit)
    return voxel;
  // Cleared again so that no chunk, cell or type of the voxel behind the collider remains in the
  // result.
  hit = VoxelHit{};
  hit.Distance = distance;
  hit.Point = origin + dir * double(distance);
  hit.Normal = normal;
  return true;
}

int VoxelWorld::RayHit(Vector3d origin, Vector3 direction, int damage, float hitRange, int damageRadius) {
  VoxelHit hit;
  // A cast that ends at a collider returns true without a voxel, so a collider in front shields
  // the blocks behind it.
  if (!RayCast(origin, direction, hit, hitRange) || !hit.IsHit()) return 0;
  int damaged = 0;
  MiningDamage::ForEachCellWithin(hit.Cell, damageRadius, [&](Vector3Int cell) {
    const Voxel v = GetVoxel(cell);
    if (v.IsEmpty() || v.IsHole()) return;
    const BlockType& type = _blockTypes.At(v.Type);
    if (!MiningDamage::CanMine(type)) return;
    ++damaged;
    // The voxel is counted before this, so the result includes blocks that break. VoxelDestroy
    // also drops the cell's accumulated damage.
    if (_damage.Add(cell, type, float(damage))) VoxelDestroy(CenterOf(cell), true, true);
  });
  return damaged;
}

// ---- Configuration and generation ----

void VoxelWorld::Configure(const WorldDefinition& definition) {
  _definition = definition;
  SetViewDistance(definition.ViewDistance);
  waterLevel = definition.WaterLevel;
  fogFallOff = definition.FogFallOff;
  realisticWater = definition.RealisticWater;
  Player.hitRange = definition.PlayerHitRange;
  Player.hitDamageRadius = definition.PlayerHitDamageRadius;
  VoxelBlockPool::SetSpareLimit(std::size_t(definition.SpareChunkStorage));
  // Comes last because it needs both the view distance and fogFallOff set above.
  SetFogDistance(AutomaticFogDistance());
}

void VoxelWorld::SetTerrainGenerator(TerrainGeneratorBase* generator) {
  // The water level goes along with this call, so Configure has to have set it first.
  _streamer.SetTerrainGenerator(generator, waterLevel);
}

void VoxelWorld::SetTerrainGenerator(std::unique_ptr<TerrainGeneratorBase> generator) {
  _streamer.SetTerrainGenerator(std::move(generator), waterLevel);
}

float VoxelWorld::GetTerrainHeight(Vector3d position, bool includeWater) {
  GenerationContext& generation = _streamer.Generation().MainContext();
  const HeightMapInfo info = generation.ColumnInfo(std::floor(position.x), std::floor(position.z));
  float height = float(info.groundLevel + 1);
  // Ground level 63 gives 64, and water level 70 raises that to 71. A waterLevel below 1 counts as
  // no water.
  if (includeWater && waterLevel >= 1) height = std::max(height, float(waterLevel + 1));
  return height;
}

float VoxelWorld::GetTopMostHeight(Vector3d position, float limitY) {
  const Vector3Int start = CellOf({position.x, double(limitY), position.z});
  for (int y = start.y; y >= start.y - 512; --y) {
    const Vector3Int cell{start.x, y, start.z};
    const Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
    if (!chunk) {
      // A missing chunk is skipped only near the start; once the scan is more than 16 cells down,
      // a gap ends it and the generator's height is used.
      if (y < start.y - 16) break;
      // At y = 37 this gives 32, and the loop's decrement then lands on 31, the top cell of the
      // chunk below. It works for negative y too: -3 becomes -16.
      y -= (y & 15);  // skip the rest of this missing chunk
      continue;
    }
    if (IsSolid(cell)) return float(y + 1);
  }
  return GetTerrainHeight(position, false);
}

Vector3d VoxelWorld::AnchorPosition() const {
  // Transforms hold scene coordinates, so the pivot has to be applied before the result is used as
  // a world position. A destroyed character falls through to the camera anchor.
  if (_character && !_character->IsDestroyed())
    return FloatingOrigin::SceneToWorld(_character->GetTransform().Position());
  if (CameraAnchor && !CameraAnchor->GetGameObject().IsDestroyed())
    return FloatingOrigin::SceneToWorld(CameraAnchor->Position());
  return {};
}

void VoxelWorld::UpdateStreaming(Vector3d center) {
  _startup.Update();
  // Startup is updated even when streaming has nothing to do. RequestMissing works on what
  // FindMissing has just gathered, so the two stay in this order.
  if (!_streamer.FindMissing(center)) return;
  _startup.Progress(_streamer.StartAreaLoaded(), _streamer.InitializationProgress());
  _streamer.RequestMissing();
}

void VoxelWorld::Update() {
  // Done before the playing check, so a save that finishes while the world is paused is still
  // taken in.
  _saver.ApplyFinishedSave();
  if (!applicationIsPlaying) return;
  if (_character && !_character->IsDestroyed())
    _origin.Follow(IsAttached() ? &GetScene() : nullptr, _character->GetTransform().Position(),
                   _definition.OriginShiftDistance);
  // The anchor is read after a possible origin shift, so the transform and the pivot it combines
  // belong together.
  UpdateStreaming(AnchorPosition());
}

// ---- Highlights ----

GameObject* VoxelWorld::ModelHighlight(const ModelTemplate& model, Vector3d origin, float rotationDegrees,
                                       Color color) {
  return _highlights.ModelHighlight(IsAttached() ? &GetScene() : nullptr, model, origin, rotationDegrees, color);
}

// ---- Floating origin ----

bool VoxelWorld::ShiftOrigin(Vector3d shift) { return _origin.Shift(IsAttached() ? &GetScene() : nullptr, shift); }

// ---- Fog ----

void VoxelWorld::SetFogDistance(float distance) {
  fogDistance = distance;
  // A distance of 128 with a fall-off of 0.2 gives f = 25.6, so x is 655.36 and y is 16384 -
  // 655.36 = 15728.64. Changing fogFallOff alone leaves the vector as it was until this runs
  // again.
  const float f = distance * fogFallOff;
  fog = {f * f, distance * distance - f * f, 0.0f, 0.0f};
}

// ---- World save ----

void VoxelWorld::SetStore(WorldStore* store) { saveFileIsLoaded = _saver.SetStore(store); }

void VoxelWorld::SetStore(std::unique_ptr<WorldStore> store) { saveFileIsLoaded = _saver.SetStore(std::move(store)); }

}  // namespace Stonemere
