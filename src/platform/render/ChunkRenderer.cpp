#include "platform/render/ChunkRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkGpuMesh.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/ChunkShader.h"
#include "platform/render/GlTextureArray.h"
#include "platform/render/HighlightRenderer.h"
#include "platform/render/WorldParticles.h"
#include "platform/render/Renderer.h"
#include "platform/engine/WorkerPool.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {

int FloorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

constexpr double MostFrameBudget = 0.016;  // seconds

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The mesh of a chunk without faces, shared by all such chunks: with all six sides opaque (a
// walled-in solid chunk) or none (air).
std::shared_ptr<ChunkMesh> EmptyMesh(bool opaqueSides) {
  static const std::shared_ptr<ChunkMesh> air = std::make_shared<ChunkMesh>();
  static const std::shared_ptr<ChunkMesh> solid = [] {
    auto mesh = std::make_shared<ChunkMesh>();
    mesh->OpaqueSides = 0x3F;
    return mesh;
  }();
  return opaqueSides ? solid : air;
}

// The six clip planes of a view-projection matrix, tested against a box.
struct Frustum {
  float Planes[6][4];
  explicit Frustum(const Matrix4x4& m) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        float* p = Planes[i * 2 + sign];
        const float s = sign ? -1.0f : 1.0f;
        for (int c = 0; c < 4; ++c) p[c] = m.At(3, c) + s * m.At(i, c);
      }
  }
  bool Touches(Vector3 low, Vector3 high) const {
    for (const auto& p : Planes) {
      const float x = p[0] >= 0 ? high.x : low.x, y = p[1] >= 0 ? high.y : low.y, z = p[2] >= 0 ? high.z : low.z;
      if (p[0] * x + p[1] * y + p[2] * z + p[3] < 0) return false;
    }
    return true;
  }
};

// Copies of a chunk and its neighbours for a worker to gather from: a copy shares its voxels
// with the world's chunk (which copies them before its next write while the worker holds them),
// so the main thread hands over 27 chunks without copying a voxel.
class NeighbourCopies {
 public:
  explicit NeighbourCopies(const std::array<const Chunk*, 27>& chunks) {
    _copies.reserve(chunks.size());
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      _slot[i] = chunks[i] ? int(_copies.size()) : -1;
      if (chunks[i]) _copies.push_back(*chunks[i]);
    }
  }
  std::array<const Chunk*, 27> Pointers() const {
    std::array<const Chunk*, 27> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = _slot[i] >= 0 ? &_copies[std::size_t(_slot[i])] : nullptr;
    return out;
  }

 private:
  std::vector<Chunk> _copies;
  std::array<int, 27> _slot{};
};

}  // namespace

ChunkRenderer::ChunkRenderer() : _inbox(std::make_shared<std::vector<Finished>>()) {
  _runner = [](Job job, double) { job()(); };
}

ChunkRenderer::~ChunkRenderer() {
  if (_pool) _pool->Shutdown();
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
  LeaveEngine();
}

ChunkShader* ChunkRenderer::Shader() { return EnsureGpu() ? _shader.get() : nullptr; }

ChunkRenderer* ChunkRendererOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->GetChunkRenderer() : nullptr;
}

void ChunkRenderer::LeaveEngine() {
  Engine* engine = GetEngine();
  if (engine && engine->GetChunkRenderer() == this) engine->SetChunkRenderer(nullptr);
}

void ChunkRenderer::OnEnable() {
  GetScene().GetEngine().SetChunkRenderer(this);
  if (Renderer* renderer = RendererOf(*this)) renderer->AddDrawer(this);
}

void ChunkRenderer::OnDisable() {
  LeaveEngine();
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
}

void ChunkRenderer::SetAppearance(std::shared_ptr<const BlockVisualTable> visuals,
                                  std::shared_ptr<const BlockTextureAtlas> atlas) {
  _visuals = std::move(visuals);
  _atlas = std::move(atlas);
  ++_generation;
  for (auto& [coord, entry] : _entries) SetDirty(coord, entry);
  if (_texture && _atlas) _texture->Upload(_atlas);
}

void ChunkRenderer::SetWorld(VoxelWorld* world) {
  _world = world;
  _scanned = false;
  ForgetAll();
  if (!world) {
    _lookup = nullptr;
    return;
  }
  _lookup = [world](Vector3Int c) -> const Chunk* { return world->GetChunk(c); };
}

bool ChunkRenderer::UseWorld(VoxelWorld& world) {
  SetWorld(&world);
  if (IsAttached()) {
    HighlightRenderer* highlight = GetGameObject().GetComponent<HighlightRenderer>();
    (highlight ? *highlight : GetGameObject().AddComponent<HighlightRenderer>()).World = &world;
  }
  if (IsAttached() && !GetGameObject().GetComponent<WorldParticles>()) {
    // Chips of a mined block, in the colour of its side.
    WorldParticles& chips = GetGameObject().AddComponent<WorldParticles>();
    chips.Count = 14;
    chips.Speed = 3.0f;
    chips.Lifetime = 0.7f;
    chips.Size = 0.14f;
    chips.UpwardBias = 0.4f;
    world.VoxelDestroyed.Add([this, &chips](Vector3Int cell, int type) {
      if (!_atlas || !_visuals) return;
      const BlockVisual& visual = _visuals->At(type);
      if (visual.Kind == BlockVisual::Shape::None || visual.Kind == BlockVisual::Shape::Water) return;
      const Color colour = _atlas->AverageColor(visual.Layers[2]).ToColor();
      chips.Burst(FloatingOrigin::WorldToScene(VoxelWorld::CenterOf(cell)), chips.Count, {colour, colour * 0.8f});
    });
  }
  _pool = std::make_unique<WorkerPool>(MeshThreads);
  SetJobRunner([pool = _pool.get()](Job job, double priority) { pool->Submit(std::move(job), priority); });
  auto atlas = std::make_shared<BlockTextureAtlas>();
  std::string error;
  const bool loaded = atlas->LoadFile(ContentFolder::File("textures.json"), error);
  if (!loaded) Log::Error(error);
  std::vector<std::string> missing;
  auto visuals = std::make_shared<BlockVisualTable>(BlockVisualTable::Build(world.BlockTypes(), *atlas, GhostTint, &missing));
  if (loaded)
    for (const std::string& name : missing)
      Log::Warning("No texture \"" + name + "\" in " + ContentFolder::File("textures.json").string());
  SetAppearance(std::move(visuals), std::move(atlas));
  return loaded;
}

void ChunkRenderer::MarkDirty(Vector3Int chunk) {
  auto it = _entries.find(chunk);
  if (it != _entries.end()) SetDirty(chunk, it->second);
}

void ChunkRenderer::SetDirty(Vector3Int coord, Entry& entry) {
  if (entry.Dirty) return;
  entry.Dirty = true;
  ++_dirtyCount;
  _dirty.push_back(coord);
}

void ChunkRenderer::EraseEntry(Vector3Int coord) {
  auto it = _entries.find(coord);
  if (it == _entries.end()) return;
  _dirtyCount -= it->second.Dirty;
  _entries.erase(it);
}

void ChunkRenderer::MarkVoxelChanged(Vector3Int chunk, int x, int y, int z) {
  constexpr int last = Chunk::Size - 1;
  const int loX = x == 0 ? -1 : 0, hiX = x == last ? 1 : 0;
  const int loY = y == 0 ? -1 : 0, hiY = y == last ? 1 : 0;
  const int loZ = z == 0 ? -1 : 0, hiZ = z == last ? 1 : 0;
  for (int dy = loY; dy <= hiY; ++dy)
    for (int dz = loZ; dz <= hiZ; ++dz)
      for (int dx = loX; dx <= hiX; ++dx) MarkDirty(chunk + Vector3Int{dx, dy, dz});
}

void ChunkRenderer::MarkChunkChanged(Vector3Int chunk) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) MarkDirty(chunk + Vector3Int{dx, dy, dz});
}

void ChunkRenderer::ForgetAll() {
  _entries.clear();
  _dirty.clear();
  _dirtyCount = 0;
  ++_generation;
}

Vector3Int ChunkRenderer::FocusChunk() const {
  Vector3 focus = Focus;
  if (Camera* camera = Camera::Main(*this)) focus = camera->GetTransform().Position();
  return ChunkOfScene(focus);
}

Vector3Int ChunkRenderer::ChunkOfScene(Vector3 position) {
  const Vector3d pivot = FloatingOrigin::Pivot();
  const double wx = double(position.x) - pivot.x, wy = double(position.y), wz = double(position.z) - pivot.z;
  return {FloorDiv(int(std::floor(wx)), Chunk::Size), FloorDiv(int(std::floor(wy)), Chunk::Size),
          FloorDiv(int(std::floor(wz)), Chunk::Size)};
}

int ChunkRenderer::ViewDistance() const { return _world ? _world->ViewDistance() : LookupViewDistance; }

bool ChunkRenderer::InRange(Vector3Int c, Vector3Int focus, int margin) const {
  const int across = ViewDistance() + margin;
  return std::abs(c.x - focus.x) <= across && std::abs(c.z - focus.z) <= across &&
         std::abs(c.y - focus.y) <= VerticalDistance + margin;
}

int ChunkRenderer::BlockSizeFor(Vector3Int chunk, Vector3Int focus, int blockSizeNow) const {
  const Vector3Int d = chunk - focus;
  const float distance = std::sqrt(float(d.x * d.x + d.y * d.y + d.z * d.z)) * float(Chunk::Size);
  // Half a chunk either side of a boundary keeps the mesh a chunk has, so walking to and fro
  // over a chunk border does not re-mesh a ring of chunks each time.
  const float margin = float(Chunk::Size) * 0.5f;
  auto beyond = [&](float boundary, int sizeThere) {
    return boundary > 0.0f && distance > boundary + (blockSizeNow >= sizeThere ? -margin : margin);
  };
  return beyond(CoarserDistance, 4) ? 4 : beyond(CoarseDistance, 2) ? 2 : 1;
}

std::array<const Chunk*, 27> ChunkRenderer::Neighbours(Vector3Int chunk) const {
  std::array<const Chunk*, 27> chunks{};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx)
        chunks[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))] = _lookup(chunk + Vector3Int{dx, dy, dz});
  return chunks;
}

void ChunkRenderer::Refresh() {
  _stats.MeshesStarted = 0;
  _stats.MeshesUploaded = 0;
  // Long frames (a slow rasteriser) leave the main thread idle most of the frame: a share of
  // the frame goes to the intake then, so the view fills in about the same time at any rate.
  const double now = NowSeconds();
  const double interval = _lastRefresh > 0.0 ? now - _lastRefresh : 0.0;
  _lastRefresh = now;
  const double budget = std::max(double(FrameBudgetMs) / 1000.0, std::min(interval * double(FrameShare), MostFrameBudget));
  const double deadline = now + budget;
  // Completions only note their mesh: taking them all costs next to nothing.
  if (_pool) _pool->DrainCompleted(std::numeric_limits<int>::max());
  // The world's fog vector: fraction = (d² − x) / y.
  if (Renderer* renderer = _world ? RendererOf(*this) : nullptr; renderer && _world->fog.y > 0.0f)
    renderer->Fog = {_world->fog.x, _world->fog.y};
  UploadFinished(deadline);
  if (!_lookup || !_visuals) return;
  const Vector3Int focus = FocusChunk();
  // A world reports its changes; chunks only need looking for when the camera moves on or
  // the view distance changes (chunks already loaded come into range).
  if (!_world || !_scanned || !(focus == _lastFocus) || ViewDistance() != _scannedViewDistance) {
    Scan(focus);
    _scanned = true;
    _lastFocus = focus;
    _scannedViewDistance = ViewDistance();
  }
  if (_world) TakeWorldChanges(focus);
  StartMeshing(focus, deadline);
  UploadFinished(deadline);  // jobs run in place finish at once
}

void ChunkRenderer::Scan(Vector3Int focus) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (InRange(it->first, focus, 2)) {
      ++it;
      continue;
    }
    _dirtyCount -= it->second.Dirty;
    it = _entries.erase(it);
  }
  const int across = ViewDistance();
  for (int y = focus.y - VerticalDistance; y <= focus.y + VerticalDistance; ++y)
    for (int z = focus.z - across; z <= focus.z + across; ++z)
      for (int x = focus.x - across; x <= focus.x + across; ++x) {
        const Vector3Int coord{x, y, z};
        const Chunk* chunk = _lookup(coord);
        auto it = _entries.find(coord);
        if (!chunk) {
          if (it != _entries.end()) {
            EraseEntry(coord);
            MarkChunkChanged(coord);  // neighbours now face empty space
          }
          continue;
        }
        if (it == _entries.end()) {
          NoteArrived(coord, *chunk);
          continue;
        }
        if (chunk->Revision != it->second.SeenRevision) {
          it->second.SeenRevision = chunk->Revision;
          SetDirty(coord, it->second);
        }
        // Crossing the coarse distance either way needs the other mesh.
        if (BlockSizeFor(coord, focus, it->second.BlockSize) != it->second.BlockSize) SetDirty(coord, it->second);
      }
}

void ChunkRenderer::NoteArrived(Vector3Int coord, const Chunk& chunk) {
  Entry& entry = _entries[coord];
  entry.SeenRevision = chunk.Revision;
  entry.Known = true;
  MarkChunkChanged(coord);  // neighbours can now cull against it
}

void ChunkRenderer::TakeWorldChanges(Vector3Int focus) {
  for (Vector3Int coord : _world->TakeRemovedChunks())
    if (_entries.count(coord)) {
      EraseEntry(coord);
      MarkChunkChanged(coord);
    }
  for (Vector3Int coord : _world->TakeChangedChunks()) {
    const Chunk* chunk = _lookup(coord);
    if (!chunk || !InRange(coord, focus, 0)) continue;
    auto it = _entries.find(coord);
    if (it == _entries.end()) {
      NoteArrived(coord, *chunk);
    } else {
      it->second.SeenRevision = chunk->Revision;
      SetDirty(coord, it->second);
    }
  }
}

void ChunkRenderer::StartMeshing(Vector3Int focus, double deadline) {
  int room = MaxMeshesInFlight - _inFlight;
  if (room <= 0 || _dirty.empty()) return;
  // The list names every dirty entry, and some that were meshed or dropped since: those are
  // let go as they come up, or all at once when they grow too many.
  if (_dirty.size() > 2 * std::size_t(_dirtyCount) + 256) KeepOnlyDirty();
  std::vector<std::pair<int, Vector3Int>>& todo = _todo;
  todo.clear();
  for (Vector3Int coord : _dirty) {
    const Vector3Int d = coord - focus;
    todo.push_back({d.x * d.x + d.y * d.y * 2 + d.z * d.z, coord});
  }
  _dirty.clear();
  // Nearest first, a window at a time: how many the budget allows is not known beforehand,
  // and sorting all of them every frame would cost more than meshing a few.
  auto nearer = [](const auto& a, const auto& b) { return a.first < b.first; };
  auto next = todo.begin();
  bool outOfTime = false;
  while (next != todo.end() && room > 0 && !outOfTime) {
    const auto windowEnd = next + std::min<std::ptrdiff_t>(todo.end() - next, 2 * room + 32);
    std::nth_element(next, windowEnd - 1, todo.end(), nearer);
    std::sort(next, windowEnd, nearer);
    for (; next != windowEnd; ++next) {
      const auto [distance, coord] = *next;
      auto it = _entries.find(coord);
      if (it == _entries.end() || !it->second.Dirty) continue;  // meshed or gone since it was listed
      if (outOfTime || room <= 0 || it->second.InFlight || AwaitsNeighbours(coord)) {
        // A chunk whose neighbours are still on their way would only be meshed again when
        // each of them arrives.
        _dirty.push_back(coord);
        continue;
      }
      StartMesh(coord, it->second, focus, double(distance));
      --room;
      outOfTime = NowSeconds() >= deadline;
    }
  }
  for (; next != todo.end(); ++next) _dirty.push_back(next->second);
}

void ChunkRenderer::KeepOnlyDirty() {
  std::vector<Vector3Int> kept;
  kept.reserve(std::size_t(_dirtyCount));
  for (Vector3Int coord : _dirty) {
    auto it = _entries.find(coord);
    if (it == _entries.end() || !it->second.Dirty || it->second.Listed) continue;
    it->second.Listed = true;  // once each
    kept.push_back(coord);
  }
  for (Vector3Int coord : kept) _entries.find(coord)->second.Listed = false;
  _dirty.swap(kept);
}

void ChunkRenderer::StartMesh(Vector3Int coord, Entry& entry, Vector3Int focus, double priority) {
  entry.Dirty = false;
  --_dirtyCount;
  entry.BlockSize = std::uint8_t(BlockSizeFor(coord, focus, entry.BlockSize));
  ++_stats.MeshesStarted;
  const Chunk* chunk = _lookup(coord);
  const std::uint32_t revision = chunk ? chunk->Revision : 0;
  ChunkPassages::Mask passages = ChunkPassages::All;
  std::uint8_t opaqueSides = 0;
  if (chunk && MeshesToNothing(coord, *chunk, passages, opaqueSides)) {
    Finished done{coord, revision, EmptyMesh(opaqueSides != 0), passages, _generation};
    TakeMesh(done, EnsureGpu());
    return;
  }
  auto around = std::make_shared<NeighbourCopies>(Neighbours(coord));
  entry.InFlight = true;
  ++_inFlight;
  Job job = [around, coord, revision, visuals = _visuals, inbox = _inbox, generation = _generation,
             blockSize = int(entry.BlockSize)]() mutable -> std::function<void()> {
    // One neighbourhood, mesher and mesh per thread keep their scratch space from job to job;
    // the result is a copy, its vectors no larger than their content, for it may be kept long.
    thread_local ChunkNeighbourhood input;
    thread_local ChunkMesher mesher;
    thread_local ChunkMesh scratch;
    input.Gather(around->Pointers());
    input.Coord = coord;
    around.reset();  // the neighbours at once: the world need not copy them on its next edit
    input.Coarsen(*visuals, blockSize);
    mesher.Mesh(input, *visuals, scratch);
    auto mesh = std::make_shared<ChunkMesh>(scratch);
    // The mesher has the chunk's opaque cells at hand already.
    const ChunkPassages::Mask passages = input.CentreEmpty ? ChunkPassages::All : ChunkPassages::Find(mesher);
    input.Release();  // the world need not copy the centre on its next edit
    return [inbox, mesh, passages, coord, revision, generation] {
      inbox->push_back({coord, revision, mesh, passages, generation});
    };
  };
  _runner(std::move(job), priority);
}

bool ChunkRenderer::MeshesToNothing(Vector3Int coord, const Chunk& chunk, ChunkPassages::Mask& passages,
                                    std::uint8_t& opaqueSides) const {
  if (!chunk.IsUniform()) return false;
  const std::uint8_t flags = _visuals->Flags(chunk.At(0).Type);
  if (flags == 0) {  // nothing to draw in it, whatever is around it
    passages = ChunkPassages::All;
    opaqueSides = 0;
    return true;
  }
  if (!(flags & BlockVisualTable::Occluder)) return false;
  // Solid: faces only where a neighbour's layer against it lets one show.
  static constexpr Vector3Int sides[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3Int d : sides) {
    const Chunk* next = _lookup(coord + d);
    if (!next) return false;
    if (next->IsUniform()) {
      if (!(_visuals->Flags(next->At(0).Type) & BlockVisualTable::Occluder)) return false;
      continue;
    }
    // The layer of the neighbour that touches this chunk: its cells with the coordinate along d
    // at the near end.
    constexpr int last = Chunk::Size - 1;
    for (int a = 0; a < Chunk::Size; ++a)
      for (int b = 0; b < Chunk::Size; ++b) {
        const int x = d.x ? (d.x > 0 ? 0 : last) : a;
        const int y = d.y ? (d.y > 0 ? 0 : last) : (d.x ? a : b);
        const int z = d.z ? (d.z > 0 ? 0 : last) : b;
        if (!(_visuals->Flags(next->At(x, y, z).Type) & BlockVisualTable::Occluder)) return false;
      }
  }
  passages = 0;
  opaqueSides = 0x3F;
  return true;
}

bool ChunkRenderer::AwaitsNeighbours(Vector3Int coord) const {
  if (!_world) return false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx | dy | dz) != 0 && _world->AwaitsChunk(coord + Vector3Int{dx, dy, dz})) return true;
  return false;
}

void ChunkRenderer::UploadFinished(double deadline) {
  for (Finished& f : *_inbox) _finished.push_back(std::move(f));
  _inbox->clear();
  const bool gpu = EnsureGpu();
  // Finished meshes wait (and, with them, new meshing) while the render thread takes nothing.
  if (gpu && _gpu->Stalled()) return;
  std::size_t used = 0;
  for (; used < _finished.size(); ++used) {
    if (used > 0 && NowSeconds() >= deadline) break;
    --_inFlight;
    Finished& f = _finished[used];
    auto it = _entries.find(f.Coord);
    if (it != _entries.end() && f.Generation == _generation) it->second.InFlight = false;
    TakeMesh(f, gpu);
  }
  _finished.erase(_finished.begin(), _finished.begin() + std::ptrdiff_t(used));
}

void ChunkRenderer::TakeMesh(Finished& f, bool gpu) {
  auto it = _entries.find(f.Coord);
  if (it == _entries.end() || f.Generation != _generation) return;
  Entry& entry = it->second;
  for (int p = 0; p < MeshPassCount; ++p) entry.Quads[std::size_t(p)] = f.Mesh->QuadCount(MeshPass(p));
  entry.OpaqueSides = f.Mesh->OpaqueSides;
  entry.Passages = f.Passages;
  if (gpu && f.Mesh->QuadCount() > 0) {
    if (!entry.Gpu) entry.Gpu = std::make_unique<ChunkGpuMesh>(*_gpu);
    entry.Gpu->Upload(f.Mesh, _shader->QuadIndices());
  } else if (gpu) {
    entry.Gpu.reset();  // nothing to draw: no GPU storage held for it
  } else {
    entry.Kept = f.Mesh;
  }
  entry.Meshed = true;
  entry.MeshedRevision = f.Revision;
  ++_stats.MeshesUploaded;
  if (_world) _world->MarkChunkRendered(f.Coord);
  if (!entry.Rendered) {
    entry.Rendered = true;
    ChunkRendered.Invoke(f.Coord);
  }
}

bool ChunkRenderer::EnsureGpu() {
  if (_shader) return true;
  Renderer* renderer = RendererOf(*this);
  if (_gpuTried || !renderer || renderer->IsHeadless() || !_atlas) return false;
  _gpuTried = true;
  auto shader = std::make_unique<ChunkShader>(renderer->Gpu());
  std::string error;
  if (!shader->Init(error)) {
    Log::Error("Cannot build the chunk shader: " + error);
    return false;
  }
  _gpu = &renderer->Gpu();
  _shader = std::move(shader);
  _texture = std::make_unique<GlTextureArray>(*_gpu);
  _texture->Upload(_atlas);
  return true;
}

Vector3 ChunkRenderer::SceneCorner(Vector3Int chunk) const {
  const Vector3d pivot = FloatingOrigin::Pivot();
  return {float(double(chunk.x * Chunk::Size) + pivot.x), float(chunk.y * Chunk::Size),
          float(double(chunk.z * Chunk::Size) + pivot.z)};
}

void ChunkRenderer::SelectVisible(const FrameView& view) {
  _visible.clear();
  _stats.ChunksDrawn = 0;
  _stats.QuadsDrawn = 0;
  _stats.QuadsSent = 0;
  const Frustum frustum(view.ViewProjection);
  // Chunks wholly beyond the fog would only paint the sky colour again.
  const float fogEnd = std::sqrt(std::max(0.0f, view.Fog.StartSquared + view.Fog.Range)) + 14.0f;
  // Waves lift water above its chunk's box.
  const Vector3 wave{0.0f, std::max(0.0f, WaveAmplitude), 0.0f};

  // The grid covers every chunk kept (the range plus the margin Scan keeps).
  const Vector3Int eye = ChunkOfScene(view.CameraPosition);
  const int across = ViewDistance() + 2, up = VerticalDistance + 2;
  const int width = 2 * across + 1, height = 2 * up + 1;
  _cells.assign(std::size_t(width * width * height), Cell{});
  auto cellAt = [&](Vector3Int c) -> Cell* {
    const Vector3Int d = c - eye;
    if (std::abs(d.x) > across || std::abs(d.z) > across || std::abs(d.y) > up) return nullptr;
    return &_cells[std::size_t(((d.y + up) * width + (d.z + across)) * width + (d.x + across))];
  };
  for (const auto& [coord, entry] : _entries)
    if (Cell* cell = cellAt(coord)) cell->Chunk = &entry;

  // Walk out from the camera's chunk. A straight line of sight only ever moves away from the
  // camera's chunk along each axis, and crosses a chunk between two joined sides; chunks
  // not meshed yet (or without content) let every view through.
  static constexpr Vector3Int steps[CubeFaceCount] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  _walk.clear();
  _walk.push_back({eye, -1});
  if (Cell* start = cellAt(eye)) start->Entered = 0x3F;
  for (std::size_t next = 0; next < _walk.size(); ++next) {
    const auto [coord, entered] = _walk[next];
    Cell* cell = cellAt(coord);
    const Entry* entry = cell ? cell->Chunk : nullptr;
    const bool meshed = entry && entry->Meshed;
    if (meshed && !cell->Reached) {
      cell->Reached = true;
      const Vector3 low = SceneCorner(coord);
      if ((low + Vector3{8, 8, 8} - view.CameraPosition).Magnitude() <= fogEnd && !ClosedIn(coord, low, view.CameraPosition)) {
        _visible.push_back({coord, entry});
        ++_stats.ChunksDrawn;
        _stats.QuadsDrawn += entry->Quads[0] + entry->Quads[1] + entry->Quads[2];
      }
    }
    const ChunkPassages::Mask passages = meshed ? entry->Passages : ChunkPassages::All;
    const Vector3Int away = coord - eye;
    for (int face = 0; face < CubeFaceCount; ++face) {
      const Vector3Int step = steps[face];
      if (away.x * step.x < 0 || away.y * step.y < 0 || away.z * step.z < 0) continue;
      if (entered >= 0 && !ChunkPassages::Joins(passages, entered, face)) continue;
      const Vector3Int to = coord + step;
      Cell* target = cellAt(to);
      const int side = face ^ 1;  // the side of `to` this walk comes in through
      if (!target || (target->Entered >> side & 1u)) continue;
      target->Entered |= std::uint8_t(1u << side);
      const Vector3 low = SceneCorner(to);
      if (!frustum.Touches(low - wave, low + Vector3{16, 16, 16} + wave)) continue;
      // Each step moves further from the camera: past the fog nothing more can be seen.
      if ((low + Vector3{8, 8, 8} - view.CameraPosition).Magnitude() > fogEnd) continue;
      _walk.push_back({to, side});
    }
  }
}

bool ChunkRenderer::ClosedIn(Vector3Int chunk, Vector3 low, Vector3 camera) const {
  // From inside the opaque shell (or so near it that the near plane cuts into it) the chunk
  // can still be seen.
  constexpr float margin = 2.0f;
  const Vector3 high = low + Vector3{16, 16, 16};
  if (camera.x > low.x - margin && camera.x < high.x + margin && camera.y > low.y - margin &&
      camera.y < high.y + margin && camera.z > low.z - margin && camera.z < high.z + margin)
    return false;
  // In CubeFace order; a neighbour must show the opposite side, face ^ 1. A straight view
  // ray can only enter through a side whose plane has the camera outside, so the others
  // (the floor of the world, seen from above) need no wall.
  static constexpr Vector3Int steps[CubeFaceCount] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
  const bool facesCamera[CubeFaceCount] = {camera.y > high.y, camera.y < low.y, camera.z > high.z,
                                           camera.z < low.z,  camera.x > high.x, camera.x < low.x};
  for (int face = 0; face < CubeFaceCount; ++face) {
    if (!facesCamera[face]) continue;
    auto it = _entries.find(chunk + steps[face]);
    if (it == _entries.end() || !it->second.Meshed) return false;
    if (!((it->second.OpaqueSides >> (face ^ 1)) & 1u)) return false;
  }
  return true;
}

bool ChunkRenderer::IsSelected(Vector3Int chunk) const {
  return std::any_of(_visible.begin(), _visible.end(), [&](const auto& v) { return v.first == chunk; });
}

void ChunkRenderer::Draw(const FrameView& view, ScenePass pass) {
  if (!_shader || pass == ScenePass::Overlay) return;
  if (pass == ScenePass::Opaque) SelectVisible(view);
  const MeshPass meshPass = pass == ScenePass::Opaque ? MeshPass::Opaque
                            : pass == ScenePass::Cutout ? MeshPass::Cutout
                                                        : MeshPass::Transparent;
  _shader->Begin(view, meshPass, *_texture, WaveAmplitude);
  auto drawOne = [&](Vector3Int coord, const Entry& entry) {
    const Vector3 corner = SceneCorner(coord);
    _shader->SetChunk(corner - view.CameraPosition,
                      Vector3{float(coord.x * Chunk::Size % 4096), float(coord.y * Chunk::Size), float(coord.z * Chunk::Size % 4096)});
    if (meshPass == MeshPass::Cutout) {
      const Vector3 centre = corner + Vector3{8, 8, 8};
      if ((centre - view.CameraPosition).SqrMagnitude() > PlantDistance * PlantDistance)
        _stats.QuadsSent += entry.Gpu->DrawCutoutWithoutPlants();
      else
        _stats.QuadsSent += entry.Gpu->Draw(meshPass);
      return;
    }
    if (meshPass != MeshPass::Opaque) {
      _stats.QuadsSent += entry.Gpu->Draw(meshPass);
      return;
    }
    // A direction whose faces all point away from the camera is left out.
    const Vector3 c = view.CameraPosition, high = corner + Vector3{16, 16, 16};
    const unsigned faces = (c.y > corner.y ? 1u : 0u) | (c.y < high.y ? 2u : 0u) | (c.z > corner.z ? 4u : 0u) |
                           (c.z < high.z ? 8u : 0u) | (c.x > corner.x ? 16u : 0u) | (c.x < high.x ? 32u : 0u);
    _stats.QuadsSent += entry.Gpu->DrawOpaque(faces);
  };
  if (meshPass != MeshPass::Transparent) {
    for (const auto& [coord, entry] : _visible)
      if (entry->Quads[std::size_t(meshPass)] > 0) {
        drawOne(coord, *entry);
        // A software rasteriser only starts on a frame's triangles when they are flushed:
        // handing them over in parts lets it paint the near chunks (drawn first) while the
        // far ones are still being submitted.
        _quadsSinceFlush += entry->Quads[std::size_t(meshPass)];
        if (FlushQuads > 0 && _quadsSinceFlush >= FlushQuads) {
          _gpu->Run([] { glFlush(); });
          _quadsSinceFlush = 0;
        }
      }
  } else {
    // Back to front by chunk, so nearer water and glass blend over farther.
    std::vector<std::pair<float, std::size_t>> order;
    for (std::size_t i = 0; i < _visible.size(); ++i)
      if (_visible[i].second->Quads[std::size_t(MeshPass::Transparent)] > 0) {
        const Vector3 centre = SceneCorner(_visible[i].first) + Vector3{8, 8, 8};
        order.push_back({(centre - view.CameraPosition).SqrMagnitude(), i});
      }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, i] : order) drawOne(_visible[i].first, *_visible[i].second);
  }
}

bool ChunkRenderer::IsRendered(Vector3Int chunk) const {
  auto it = _entries.find(chunk);
  return it != _entries.end() && it->second.Rendered;
}

const ChunkMesh* ChunkRenderer::KeptMesh(Vector3Int chunk) const {
  auto it = _entries.find(chunk);
  return it == _entries.end() ? nullptr : it->second.Kept.get();
}

bool ChunkRenderer::Idle() const { return _inFlight == 0 && _dirtyCount == 0; }

int ChunkRenderer::RenderedChunkCount() const {
  int n = 0;
  for (const auto& [coord, entry] : _entries) n += entry.Rendered;
  return n;
}

}  // namespace Stonemere
