#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/math/Vector3d.h"
#include "platform/render/BlockTextureAtlas.h"
#include "platform/render/BlockVisualTable.h"
#include "platform/render/ChunkMesh.h"
#include "platform/render/ChunkNeighbourhood.h"
#include "platform/render/ChunkPassages.h"
#include "platform/render/FrameView.h"

namespace Stonemere {

class ChunkGpuMesh;
class WorkerPool;
class VoxelWorld;
class ChunkShader;
class GpuCommands;
class GlTextureArray;

// Draws the voxel world's chunks. Every frame it finds chunks around the camera that are new
// or changed, copies each with its neighbour shell and hands the copy to a worker to mesh;
// finished meshes come back as plain data and are uploaded on the main thread under a
// per-frame budget. Nothing here ever waits on a worker. Without a GPU (headless) the meshes
// stay on the CPU side, so tests see exactly what would be drawn.
class ChunkRenderer : public Component, public SceneDrawer {
 public:
  // The world's chunk at chunk coordinates, or null when it has none (yet).
  using ChunkLookup = std::function<const Chunk*(Vector3Int)>;
  // A meshing job: runs on a worker, returns what the main thread runs with its result.
  using Job = std::function<std::function<void()>()>;
  // Where jobs run. The default runs them at once on the calling thread.
  using JobRunner = std::function<void(Job job, double priority)>;

  ChunkRenderer();
  ~ChunkRenderer() override;

  // Its GPU program and block textures, made on first use; null when headless.
  ChunkShader* Shader();
  const GlTextureArray* Texture() const { return _texture.get(); }

  // Draws this world: its chunks, its change notifications (which this renderer consumes) and
  // its block types; tells it which chunks are rendered. Call SetAppearance first or after.
  void SetWorld(VoxelWorld* world);
  VoxelWorld* World() const { return _world; }
  // SetWorld, plus the textures of content/textures.json and the visuals of the world's
  // block types. False (with the reason logged) when the texture recipes cannot be read;
  // the world is still drawn, with the fallback texture.
  bool UseWorld(VoxelWorld& world);
  // Without a world: chunks come from a lookup and are found by scanning every frame.
  void SetChunkLookup(ChunkLookup lookup) { _lookup = std::move(lookup); }
  void SetJobRunner(JobRunner runner) { _runner = std::move(runner); }
  // The visual table and atlas are shared with the workers; replacing them re-meshes all.
  void SetAppearance(std::shared_ptr<const BlockVisualTable> visuals, std::shared_ptr<const BlockTextureAtlas> atlas);
  const BlockVisualTable* Visuals() const { return _visuals.get(); }
  const BlockTextureAtlas* Atlas() const { return _atlas.get(); }

  // Chunks drawn around the camera, horizontally, from a chunk lookup; a world drawn is drawn
  // as far as its own view distance, read from it each time.
  int LookupViewDistance = 8;
  int VerticalDistance = 5;  // chunks above and below the camera's
  // The main thread's time per frame for taking finished meshes and copying chunks out to the
  // workers: a budget in time, not in chunks, so a slow frame rate does not slow the filling
  // of the view. At least one mesh is taken and one started per frame.
  float FrameBudgetMs = 3.0f;
  // Frames much longer than the budget get this share of their length instead (up to 16 ms).
  float FrameShare = 0.25f;
  // Meshing jobs queued, running or finished and not yet uploaded, at most: each holds a copy
  // of its chunk's neighbourhood and then its mesh, so a burst (the camera jumps, a world
  // arrives) would otherwise pile up thousands of them faster than they are uploaded.
  int MaxMeshesInFlight = 256;
  // Water surfaces ripple by scrolling their texture; a height wave would open cracks between
  // merged surface quads, so it is off unless a world asks for it.
  float WaveAmplitude = 0.0f;
  float PlantDistance = 56.0f;  // grass tufts and flowers further away are left out
  // Chunks further away (centre to the camera's chunk) are meshed from 2 × 2 × 2 blocks of
  // cells, beyond CoarserDistance from 4 × 4 × 4, with far fewer faces; 0 turns a level off.
  float CoarseDistance = 80.0f;
  float CoarserDistance = 112.0f;
  int FlushQuads = 4000;  // quads drawn between hand-overs to the rasteriser; 0 never flushes
  Color32 GhostTint{150, 205, 255, 110};  // see-through blue of blocks still to be built
  int MeshThreads = 0;       // workers UseWorld starts for meshing; 0: hardware threads - 1

  // A voxel changed: its chunk and the neighbours that share its faces, edges or corners
  // (for culling and occlusion) are meshed again.
  void MarkVoxelChanged(Vector3Int chunk, int x, int y, int z);
  // A whole chunk changed or arrived: it and all its neighbours are meshed again.
  void MarkChunkChanged(Vector3Int chunk);
  void ForgetAll();

  // Finds changed chunks, starts meshing and uploads finished meshes. Runs in LateUpdate;
  // tests call it directly.
  void Refresh();
  void LateUpdate() override { Refresh(); }
  void OnEnable() override;
  void OnDisable() override;
  void Draw(const FrameView& view, ScenePass pass) override;
  // Picks the chunks a frame draws: those a line of sight from the camera can reach through
  // the chunks' passages (moving away from the camera, inside the view frustum and the fog),
  // unless walled off by opaque neighbour layers on every side that faces the camera. They
  // come roughly nearest first. Draw does it in the opaque pass, for all passes; tests call
  // it directly.
  void SelectVisible(const FrameView& view);
  // A chunk picked by the last SelectVisible.
  bool IsSelected(Vector3Int chunk) const;

  // A chunk is rendered once a mesh of it (possibly empty) is on the GPU, or kept (headless).
  bool IsRendered(Vector3Int chunk) const;
  // The mesh kept for a chunk when headless; null otherwise.
  const ChunkMesh* KeptMesh(Vector3Int chunk) const;
  int RenderedChunkCount() const;
  int PendingJobs() const { return _inFlight; }
  // Every known chunk has its current mesh: nothing waits to be meshed or uploaded.
  bool Idle() const;
  Event<Vector3Int> ChunkRendered;

  struct FrameStats {
    int ChunksDrawn = 0;
    int QuadsDrawn = 0;  // of the chunks picked
    int QuadsSent = 0;   // handed to GL: without directions facing away and far plants
    int MeshesStarted = 0;
    int MeshesUploaded = 0;
  };
  const FrameStats& Stats() const { return _stats; }

  // Camera position in scene coordinates, used to pick what to mesh first; the renderer's
  // main camera when it exists, set directly in tests.
  Vector3 Focus;

 private:
  // Off its engine's chunk renderer slot, when it holds this one.
  void LeaveEngine();
  struct CoordHash {
    std::size_t operator()(Vector3Int c) const {
      return std::size_t(std::uint32_t(c.x) * 73856093u ^ std::uint32_t(c.y) * 19349663u ^ std::uint32_t(c.z) * 83492791u);
    }
  };
  struct Entry {
    std::unique_ptr<ChunkGpuMesh> Gpu;
    std::shared_ptr<ChunkMesh> Kept;
    std::uint32_t MeshedRevision = 0;
    std::uint32_t SeenRevision = 0;
    bool Known = false;     // the chunk existed at the last scan
    bool Dirty = false;     // needs a (new) mesh: listed in _dirty
    bool Listed = false;    // KeepOnlyDirty's mark
    bool InFlight = false;  // a worker has a copy
    bool Rendered = false;
    bool Meshed = false;    // a mesh of it is drawn (or kept), possibly an empty one
    std::array<int, MeshPassCount> Quads{};
    std::uint8_t OpaqueSides = 0;  // of the mesh drawn
    ChunkPassages::Mask Passages = ChunkPassages::All;
    std::uint8_t BlockSize = 1;  // of the last mesh started: 1 in full, 2 or 4 coarse
  };
  struct Finished {
    Vector3Int Coord;
    std::uint32_t Revision;
    std::shared_ptr<ChunkMesh> Mesh;
    ChunkPassages::Mask Passages;
    std::uint64_t Generation;
  };
  // A chunk of the grid around the camera SelectVisible walks.
  struct Cell {
    const Entry* Chunk = nullptr;
    std::uint8_t Entered = 0;  // bit per side a walk came in through
    bool Reached = false;
  };

  Vector3Int FocusChunk() const;
  static Vector3Int ChunkOfScene(Vector3 position);
  bool InRange(Vector3Int chunk, Vector3Int focus, int margin) const;
  int ViewDistance() const;
  // The block size a chunk's mesh should have, given the one it has.
  int BlockSizeFor(Vector3Int chunk, Vector3Int focus, int blockSizeNow) const;
  void Scan(Vector3Int focus);
  void TakeWorldChanges(Vector3Int focus);
  void NoteArrived(Vector3Int coord, const Chunk& chunk);
  void StartMeshing(Vector3Int focus, double deadline);
  // Hands a chunk's neighbourhood to a worker; a chunk that is plainly without faces (all air,
  // or an opaque cube walled in by opaque neighbour layers) gets its empty mesh at once.
  void StartMesh(Vector3Int coord, Entry& entry, Vector3Int focus, double priority);
  bool MeshesToNothing(Vector3Int coord, const Chunk& chunk, ChunkPassages::Mask& passages, std::uint8_t& opaqueSides) const;
  // Whether a neighbour the chunk's faces depend on is still to come from the world's streaming.
  bool AwaitsNeighbours(Vector3Int coord) const;
  void UploadFinished(double deadline);
  // Puts a finished mesh in its entry (on the GPU, or kept when headless).
  void TakeMesh(Finished& finished, bool gpu);
  void MarkDirty(Vector3Int chunk);
  void SetDirty(Vector3Int coord, Entry& entry);
  void EraseEntry(Vector3Int coord);
  // Drops from _dirty what is no longer dirty, and the second naming of a chunk.
  void KeepOnlyDirty();
  bool EnsureGpu();
  Vector3 SceneCorner(Vector3Int chunk) const;
  bool ClosedIn(Vector3Int chunk, Vector3 low, Vector3 camera) const;
  std::array<const Chunk*, 27> Neighbours(Vector3Int chunk) const;

  VoxelWorld* _world = nullptr;
  std::unique_ptr<WorkerPool> _pool;
  bool _scanned = false;
  Vector3Int _lastFocus;
  int _scannedViewDistance = 0;
  ChunkLookup _lookup;
  JobRunner _runner;
  std::shared_ptr<const BlockVisualTable> _visuals;
  std::shared_ptr<const BlockTextureAtlas> _atlas;
  std::unordered_map<Vector3Int, Entry, CoordHash> _entries;
  std::vector<Finished> _finished;
  std::shared_ptr<std::vector<Finished>> _inbox;  // filled by completions on the main thread
  std::uint64_t _generation = 0;  // bumped when the appearance changes: older results are dropped
  int _inFlight = 0;
  FrameStats _stats;
  bool _gpuTried = false;
  GpuCommands* _gpu = nullptr;  // the renderer's queue, once the GPU objects are made
  std::unique_ptr<ChunkShader> _shader;
  std::unique_ptr<GlTextureArray> _texture;
  std::vector<Vector3Int> _dirty;  // the dirty entries (and some no longer so), in no order
  int _dirtyCount = 0;             // entries with Dirty set
  double _lastRefresh = 0.0;       // when the last frame's Refresh began (steady clock seconds)
  std::vector<std::pair<int, Vector3Int>> _todo;  // StartMeshing's scratch: chunks to mesh by distance
  std::vector<std::pair<Vector3Int, const Entry*>> _visible;
  std::vector<Cell> _cells;
  int _quadsSinceFlush = 0;
  std::vector<std::pair<Vector3Int, int>> _walk;  // chunk and the side it was entered through
};

// The chunk renderer of the engine the component runs in; null without one (components made on
// their own, engines that draw no world).
ChunkRenderer* ChunkRendererOf(const Component& component);

}  // namespace Stonemere
