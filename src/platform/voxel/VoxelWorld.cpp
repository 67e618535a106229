#include "platform/voxel/VoxelWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/voxel/CellKey.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/WorldInputBase.h"
#include "platform/voxel/WorldStore.h"
#include "platform/voxel/WorldUIBase.h"

namespace Stonemere {

namespace {

constexpr int FloorDiv16(int v) { return v >> 4; }  // arithmetic shift floors negatives too

}  // namespace

VoxelWorld::VoxelWorld() : _saver(*this) {
  _generator.OnChunkReady = [this](GeneratedChunk& generated) { Integrate(generated); };
}

VoxelWorld::~VoxelWorld() {
  _saver.WaitForSave();
  _generator.Shutdown();
  _chunks.clear();
  // What a closed world's chunks leave behind is not needed until another world streams.
  VoxelBlockPool::ReleaseSpares();
}

void VoxelWorld::Awake() {
  FloatingOrigin::SetPivot({});
}

void VoxelWorld::OnDestroy() {
  _saver.WaitForSave();
  _generator.Shutdown();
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
  if (std::unique_ptr<Chunk> saved = _saver.LoadSavedChunk(chunkCoord)) return AdoptChunk(std::move(saved));
  GeneratedChunk generated = _generator.GenerateNow(chunkCoord);
  return Integrate(generated);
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
  chunk->Rendered = true;
  // Every drawn mesh, the first and each rebuild after an edit: what is seen there has changed.
  ChunkRendered.Invoke(*chunk);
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
  _damage.Forget(cell);
  if (playSound && !type.PlaceSound.empty()) SoundRequested.Invoke(type.PlaceSound, CenterOf(cell));
  VoxelPlaced.Invoke(cell, typeIndex);
  return true;
}

bool VoxelWorld::VoxelDestroy(Vector3d position, bool playSound, bool refresh) {
  const Vector3Int cell = CellOf(position);
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) return false;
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
  const Vector3d lo{double(cell.x), double(cell.y), double(cell.z)};
  return ColliderOverlapQuery(lo, lo + Vector3d{1, 1, 1});
}

bool VoxelWorld::RayCast(Vector3d origin, Vector3 direction, VoxelHit& hit, float maxDistance, int minOpacity,
                         ColliderFilter colliders, int layerMask, bool createChunks) {
  hit = VoxelHit{};
  const Vector3d dir = Vector3d(direction).Normalized();
  if (dir.SqrMagnitude() == 0.0) return false;
  const double reach = maxDistance > 0.0f ? double(maxDistance) : double(DefaultRayDistance);
  const VoxelRayWalk::ChunkLookup chunkAt = [this, createChunks](Vector3Int coord) {
    return createChunks ? &GetOrCreateChunk(coord) : GetChunk(coord);
  };
  const bool voxel = _rayWalk.Cast(origin, dir, reach, minOpacity, layerMask, chunkAt, hit);
  if (!ColliderRayQuery) return voxel;
  float distance = 0.0f;
  Vector3 normal;
  const float limit = voxel ? hit.Distance : float(reach);
  if (!ColliderRayQuery(origin, dir.ToVector3(), limit, colliders, layerMask, distance, normal) || distance >= limit)
    return voxel;
  hit = VoxelHit{};
  hit.Distance = distance;
  hit.Point = origin + dir * double(distance);
  hit.Normal = normal;
  return true;
}

int VoxelWorld::RayHit(Vector3d origin, Vector3 direction, int damage, float hitRange, int damageRadius) {
  VoxelHit hit;
  if (!RayCast(origin, direction, hit, hitRange) || !hit.IsHit()) return 0;
  int damaged = 0;
  MiningDamage::ForEachCellWithin(hit.Cell, damageRadius, [&](Vector3Int cell) {
    const Voxel v = GetVoxel(cell);
    if (v.IsEmpty() || v.IsHole()) return;
    const BlockType& type = _blockTypes.At(v.Type);
    if (!MiningDamage::CanMine(type)) return;
    ++damaged;
    if (_damage.Add(cell, type, float(damage))) VoxelDestroy(CenterOf(cell), true, true);
  });
  return damaged;
}

}  // namespace Stonemere

namespace Stonemere {

// ---- Configuration and generation ----

void VoxelWorld::Configure(const WorldDefinition& definition) {
  _definition = definition;
  ViewDistance = definition.ViewDistance;
  waterLevel = definition.WaterLevel;
  fogFallOff = definition.FogFallOff;
  realisticWater = definition.RealisticWater;
  Player.hitRange = definition.PlayerHitRange;
  Player.hitDamageRadius = definition.PlayerHitDamageRadius;
  VoxelBlockPool::SetSpareLimit(std::size_t(definition.SpareChunkStorage));
  SetFogDistance(AutomaticFogDistance());
}

void VoxelWorld::SetTerrainGenerator(TerrainGeneratorBase* generator) {
  _generator.Configure(generator, &_blockTypes, &_definition, waterLevel, _definition.WorkerThreads);
  _streamComplete = false;
  if (_ownedGenerator.get() != generator) _ownedGenerator.reset();
}

void VoxelWorld::SetTerrainGenerator(std::unique_ptr<TerrainGeneratorBase> generator) {
  TerrainGeneratorBase* raw = generator.get();
  _generator.Configure(raw, &_blockTypes, &_definition, waterLevel, _definition.WorkerThreads);
  _streamComplete = false;
  _ownedGenerator = std::move(generator);
}

Chunk& VoxelWorld::Integrate(GeneratedChunk& generated) {
  const Vector3Int coord = generated.Result->Coord();
  if (Chunk* existing = GetChunk(coord)) return *existing;  // made meanwhile (a cast or an edit asked for it)
  _createdVegetation += generated.CreatedVegetation;
  Chunk& chunk = AdoptChunk(std::move(generated.Result));
  ApplyPendingDecorations(chunk);
  if (_definition.TreesEnabled)
    for (const TreeRequest& t : generated.Trees) RequestTree(t.Position, t.Tree);
  for (const PlantRequest& p : generated.Plants) RequestVegetation(p.Position, p.Type);
  return chunk;
}

void VoxelWorld::RequestTree(Vector3d ground, int treeIndex) {
  if (treeIndex < 0 || treeIndex >= int(_definition.Trees.size())) return;
  const TreeModel& tree = _definition.Trees[std::size_t(treeIndex)];
  const Vector3Int base = CellOf(ground) + Vector3Int{0, 1, 0};
  for (const TemplateCell& cell : tree.Model.Cells) {
    const Vector3Int local = tree.Model.CellPosition(cell.voxelIndex);
    Voxel v;
    v.Type = std::uint16_t(cell.Type);
    v.Opacity = _blockTypes[cell.Type].Opacity;
    v.Tint = cell.finalColor;
    PlaceDecoration(base + local - tree.Base, v, true);
  }
}

void VoxelWorld::RequestVegetation(Vector3d position, int typeIndex) {
  if (!_blockTypes.IsValid(typeIndex) || typeIndex < BlockTypeList::FirstContentIndex) return;
  Voxel v;
  v.Type = std::uint16_t(typeIndex);
  v.Opacity = _blockTypes[typeIndex].Opacity;
  PlaceDecoration(CellOf(position), v, false);
}

// Trees and plants only fill air (leaves may also replace plants); they never cut into
// ground or into what the player built.
void VoxelWorld::PlaceDecoration(Vector3Int cell, Voxel voxel, bool overwriteSoft) {
  Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
  if (!chunk) {
    _pendingDecorations[Key(ChunkCoordOfCell(cell))].push_back({cell, voxel, overwriteSoft});
    return;
  }
  // Read before writing: writing gives a uniform chunk storage of its own.
  const Voxel& target = std::as_const(*chunk).At(VoxelIndexOfCell(cell));
  const bool soft = !target.IsEmpty() && _blockTypes[target.Type].IsCross();
  if (!target.IsEmpty() && !(overwriteSoft && soft)) return;
  if (chunk->Modified) return;
  chunk->At(VoxelIndexOfCell(cell)) = voxel;
  chunk->HasContent = true;
  NoteChanged(*chunk);
  TouchNeighbours(cell);
}

void VoxelWorld::ApplyPendingDecorations(Chunk& chunk) {
  const auto it = _pendingDecorations.find(Key(chunk.Coord()));
  if (it == _pendingDecorations.end()) return;
  std::vector<PendingDecoration> pending = std::move(it->second);
  _pendingDecorations.erase(it);
  for (const PendingDecoration& d : pending) PlaceDecoration(d.Cell, d.Value, d.OverwriteSoft);
}

float VoxelWorld::GetTerrainHeight(Vector3d position, bool includeWater) {
  const HeightMapInfo info = _generator.MainContext().ColumnInfo(std::floor(position.x), std::floor(position.z));
  float height = float(info.groundLevel + 1);
  if (includeWater && waterLevel >= 1) height = std::max(height, float(waterLevel + 1));
  return height;
}

float VoxelWorld::GetTopMostHeight(Vector3d position, float limitY) {
  const Vector3Int start = CellOf({position.x, double(limitY), position.z});
  for (int y = start.y; y >= start.y - 512; --y) {
    const Vector3Int cell{start.x, y, start.z};
    const Chunk* chunk = GetChunk(ChunkCoordOfCell(cell));
    if (!chunk) {
      if (y < start.y - 16) break;
      y -= (y & 15);  // skip the rest of this missing chunk
      continue;
    }
    if (IsSolid(cell)) return float(y + 1);
  }
  return GetTerrainHeight(position, false);
}

Vector3d VoxelWorld::AnchorPosition() const {
  if (_character && !_character->IsDestroyed())
    return FloatingOrigin::SceneToWorld(_character->GetTransform().Position());
  if (CameraAnchor && !CameraAnchor->GetGameObject().IsDestroyed())
    return FloatingOrigin::SceneToWorld(CameraAnchor->Position());
  return {};
}

void VoxelWorld::UpdateStreaming(Vector3d center) {
  if (_holdingPanel) ReleasePanelOnceDrawn();
  _generator.TakeFinished(_definition.ChunksPerFrame, double(_definition.FrameBudgetMs) / 1000.0);
  const Vector3Int centerChunk = ChunkCoordOf(center);
  if (!(centerChunk == _lastStreamCenter)) {
    if (_lastStreamCenter.x != INT32_MIN) UnloadFarChunks(centerChunk);
    _lastStreamCenter = centerChunk;
    _streamComplete = false;
  }
  if (_streamComplete || !_generator.Generator()) return;

  const int r = std::max(1, ViewDistance);
  TerrainGeneratorBase* terrain = _generator.Generator();
  const int minY = std::max(centerChunk.y - r, int(std::floor(terrain->minHeight / 16.0f)));
  const int maxY = std::min(centerChunk.y + r, int(std::floor(terrain->maxHeight / 16.0f)));
  struct Candidate {
    int DistanceSq;
    Vector3Int Coord;
  };
  std::vector<Candidate> missing;
  int startNeeded = 0, startMissing = 0;
  const int startRadius = _definition.InitialRadius;
  for (int dz = -r; dz <= r; ++dz)
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dz * dz > r * r) continue;
      for (int y = minY; y <= maxY; ++y) {
        const Vector3Int c{centerChunk.x + dx, y, centerChunk.z + dz};
        const bool inStart = dx * dx + dz * dz <= startRadius * startRadius;
        startNeeded += inStart;
        if (ChunkExists(c)) continue;
        startMissing += inStart;
        const int dy = y - centerChunk.y;
        missing.push_back({dx * dx + dz * dz + dy * dy, c});
      }
    }
  _initProgress = startNeeded ? float(startNeeded - startMissing) / float(startNeeded) : 1.0f;
  if (!initialized) {
    if (startMissing == 0)
      FinishInitialization();
    else if (UI)
      UI->ToggleInitializationPanel(true, "Generating world", _initProgress);
  }
  if (missing.empty()) {
    _streamComplete = true;
    return;
  }
  std::sort(missing.begin(), missing.end(), [](const Candidate& a, const Candidate& b) {
    return a.DistanceSq < b.DistanceSq;
  });
  for (const Candidate& c : missing) {
    if (_generator.InFlight() >= _definition.MaxJobsInFlight) break;
    if (_generator.IsRequested(c.Coord)) continue;
    // Saved chunks are read once the save being written has given the store back.
    if (_saver.SaveInFlight() && _saver.IsSaved(c.Coord)) continue;
    if (std::unique_ptr<Chunk> saved = _saver.LoadSavedChunk(c.Coord)) {
      AdoptChunk(std::move(saved));
      continue;
    }
    _generator.Request(c.Coord, double(c.DistanceSq));
  }
}

void VoxelWorld::UnloadFarChunks(Vector3Int centerChunk) {
  const int keep = std::max(1, ViewDistance) + 2;
  std::vector<Vector3Int> far;
  for (const auto& [key, chunk] : _chunks) {
    const Vector3Int c = chunk->Coord();
    const int dx = c.x - centerChunk.x, dz = c.z - centerChunk.z;
    if (dx * dx + dz * dz <= keep * keep) continue;
    // Changes not yet in the world save stay in memory (unless they are never to be saved: the
    // saved chunk loads in their place next time).
    if (chunk->Modified && chunk->SavedRevision != chunk->Revision && !_saver.IsKept(c)) continue;
    _saver.Unloading(c);
    far.push_back(c);
  }
  for (Vector3Int c : far) RemoveChunk(c);
  _generator.CancelAll();
  ForgetOrphanedDecorations();
}

// Trees and plants reach at most into the chunks beside the one that asked for them, and that
// chunk asks again whenever it is generated again. Cells waiting for a chunk with no loaded or
// saved chunk around it are therefore asked for anew if ever needed; kept, they would pile up
// (one more copy each time the player passes by) for the whole session.
void VoxelWorld::ForgetOrphanedDecorations() {
  auto orphaned = [this](Vector3Int coord) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          const Vector3Int near = coord + Vector3Int{dx, dy, dz};
          if (ChunkExists(near) || _saver.IsSaved(near)) return false;
        }
    return true;
  };
  for (auto it = _pendingDecorations.begin(); it != _pendingDecorations.end();) {
    const bool drop = it->second.empty() || orphaned(ChunkCoordOfCell(it->second.front().Cell));
    it = drop ? _pendingDecorations.erase(it) : std::next(it);
  }
}

std::size_t VoxelWorld::PendingDecorationCount() const {
  std::size_t count = 0;
  for (const auto& [key, cells] : _pendingDecorations) count += cells.size();
  return count;
}

void VoxelWorld::FinishInitialization() {
  initialized = true;
  _input = isMobilePlatform ? MobileInputController : PcInputController;
  WorldInputBase* other = isMobilePlatform ? PcInputController : MobileInputController;
  if (other && other != _input && other->IsAttached()) other->GetGameObject().SetActive(false);
  if (_input) {
    if (_input->IsAttached()) _input->GetGameObject().SetActive(true);
    _input->SetEnabled(true);
    _input->Init();
  }
  if (UI) {
    // Until the chunk the character stands in is drawn the view shows only sky: the panel
    // stays over it till then.
    _panelHeldSince = Time::UnscaledTimeSinceStart();
    _holdingPanel = _character != nullptr;
    if (!_holdingPanel) UI->ToggleInitializationPanel(false, "", 1.0f);
    UI->InitUI();
  }
  OnInitialized.Invoke();
}

void VoxelWorld::ReleasePanelOnceDrawn() {
  // The character's own wait gives up after about four seconds; so does the panel.
  constexpr double MostHeld = 4.5;
  const bool gone = !_character || _character->IsDestroyed();
  if (!gone && Time::UnscaledTimeSinceStart() - _panelHeldSince < MostHeld) {
    // The character's own chunk is often plain air, drawn at once: the ground under it counts.
    const Vector3d at = AnchorPosition();
    const Vector3d ground{at.x, std::min(at.y, double(GetTerrainHeight(at, false)) - 0.5), at.z};
    if (!ChunkIsRendered(ChunkCoordOf(at)) || !ChunkIsRendered(ChunkCoordOf(ground))) return;
  }
  _holdingPanel = false;
  if (UI) UI->ToggleInitializationPanel(false, "", 1.0f);
}

void VoxelWorld::Update() {
  _saver.ApplyFinishedSave();
  if (!applicationIsPlaying) return;
  if (_character && !_character->IsDestroyed())
    _origin.Follow(IsAttached() ? &GetScene() : nullptr, _character->GetTransform().Position(),
                   _definition.OriginShiftDistance);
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
  const float f = distance * fogFallOff;
  fog = {f * f, distance * distance - f * f, 0.0f, 0.0f};
}

// ---- World save ----

void VoxelWorld::SetStore(WorldStore* store) { saveFileIsLoaded = _saver.SetStore(store); }

void VoxelWorld::SetStore(std::unique_ptr<WorldStore> store) { saveFileIsLoaded = _saver.SetStore(std::move(store)); }

}  // namespace Stonemere
