#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/WriteFailure.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/ChunkMap.h"
#include "platform/voxel/ChunkStreamer.h"
#include "platform/voxel/DecorationPlacer.h"
#include "platform/voxel/MiningDamage.h"
#include "platform/voxel/OriginShifter.h"
#include "platform/voxel/Voxel.h"
#include "platform/voxel/VoxelHighlights.h"
#include "platform/voxel/VoxelHit.h"
#include "platform/voxel/VoxelRayWalk.h"
#include "platform/voxel/WorldDefinition.h"
#include "platform/voxel/WorldGenerator.h"
#include "platform/voxel/WorldSaver.h"
#include "platform/voxel/WorldStartup.h"

namespace Stonemere {

class GameObject;
class ModelTemplate;
class TerrainGeneratorBase;
class Transform;
class WorldInputBase;
class WorldStore;
class WorldUIBase;

// The global fog vector the shaders read: x = (distance * fall-off)^2, y = distance^2 - x.
struct FogVector {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const FogVector&) const = default;
};

// The world's own player: what mining uses.
struct WorldPlayer {
  float hitRange = 8.0f;
  int hitDamageRadius = 0;
  bool HasSelectedItem = false;
  std::string SelectedItemUseSound;
};

// The voxel world: chunks of 16³ voxels in a hash map keyed by chunk coordinates, the block
// types, edits with change notification for the renderer, ray casts and the queries physics
// and the game use. Positions are world coordinates (double); a world cell (x, y, z) covers
// [x, x + 1) on each axis.
//
// Change notification: every edit bumps the Revision of the chunk and of every neighbour chunk
// whose faces it touches (edits on a border), and queues their coordinates; the renderer takes
// them with TakeChangedChunks (each coordinate once) or listens to ChunkChanged. Newly loaded
// chunks are queued the same way; unloaded ones go to TakeRemovedChunks.
//
// The world is a front: each job is a part it owns and forwards to. ChunkMap keeps the chunks
// and their change queues, ChunkStreamer loads and generates them around the streaming centre
// (and holds the view distance), DecorationPlacer lays trees and plants, VoxelRayWalk walks
// rays, MiningDamage adds up hits, VoxelHighlights shows what is aimed at, OriginShifter moves
// the floating origin, WorldSaver keeps the world save and WorldStartup brings the world up.
class VoxelWorld : public Component {
 public:
  VoxelWorld();
  VoxelWorld(const VoxelWorld&) = delete;  // owns its chunks and workers
  ~VoxelWorld() override;

  // ---- Block types ----
  BlockTypeList& BlockTypes() { return _blockTypes; }
  const BlockTypeList& BlockTypes() const { return _blockTypes; }
  const BlockType& TypeOf(const Voxel& voxel) const { return _blockTypes.At(voxel.Type); }

  // ---- Coordinates ----
  static Vector3Int CellOf(Vector3d position) { return ChunkMap::CellOf(position); }
  static Vector3Int ChunkCoordOfCell(Vector3Int cell) { return ChunkMap::ChunkCoordOfCell(cell); }
  static Vector3Int ChunkCoordOf(Vector3d position) { return ChunkCoordOfCell(CellOf(position)); }
  // Index inside the cell's chunk.
  static int VoxelIndexOfCell(Vector3Int cell) { return ChunkMap::VoxelIndexOfCell(cell); }
  static Vector3d CenterOf(Vector3Int cell) { return {cell.x + 0.5, cell.y + 0.5, cell.z + 0.5}; }

  // ---- Chunks ----
  Chunk* GetChunk(Vector3Int chunkCoord) { return _chunks.Get(chunkCoord); }
  const Chunk* GetChunk(Vector3Int chunkCoord) const { return _chunks.Get(chunkCoord); }
  Chunk* GetChunkAt(Vector3d position, bool create = false);
  bool ChunkExists(Vector3Int chunkCoord) const { return GetChunk(chunkCoord) != nullptr; }
  bool ChunkIsRendered(Vector3Int chunkCoord) const;
  // Generates the chunk now (through the terrain generator, when one is set) if it is missing.
  Chunk& GetOrCreateChunk(Vector3Int chunkCoord) { return _streamer.GetOrCreate(chunkCoord); }
  // Puts a ready chunk into the map (generation results, loaded saves), replacing any old one.
  Chunk& AdoptChunk(std::unique_ptr<Chunk> chunk) { return _chunks.Adopt(std::move(chunk)); }
  void RemoveChunk(Vector3Int chunkCoord) { _chunks.Remove(chunkCoord); }
  std::size_t ChunkCount() const { return _chunks.Count(); }
  template <class F>
  void ForEachChunk(F&& f) const {
    _chunks.ForEach(std::forward<F>(f));
  }
  // The renderer reports that it drew a chunk's current mesh.
  void MarkChunkRendered(Vector3Int chunkCoord);

  // ---- Change notification ----
  std::vector<Vector3Int> TakeChangedChunks() { return _chunks.TakeChanged(); }
  std::vector<Vector3Int> TakeRemovedChunks() { return _chunks.TakeRemoved(); }
  Event<Vector3Int> ChunkChanged;
  Event<Chunk&> ChunkRendered;  // each time the renderer drew a new mesh of a chunk

  // ---- Voxels ----
  // The voxel at a position; empty when its chunk is not loaded (unless create is set).
  Voxel GetVoxel(Vector3d position, bool createChunk = false);
  Voxel GetVoxel(Vector3Int cell) const;
  const BlockType& GetBlockType(Vector3Int cell) const { return TypeOf(GetVoxel(cell)); }
  // Narrow queries for physics: whether the cell holds a solid block / is loaded at all.
  bool IsSolid(Vector3Int cell) const;
  bool IsLoaded(Vector3Int cell) const { return GetChunk(ChunkCoordOfCell(cell)) != nullptr; }

  // Places a block. amount (0..1) scales the water level of water blocks; rotation (0..3
  // quarter turns) is accepted for blocks that have no orientation and ignored. The chunk is
  // created when missing. Returns false for an unknown type index.
  bool VoxelPlace(Vector3d position, int typeIndex, Color32 tint, float amount = 1.0f, int rotation = 0,
                  bool playSound = false, bool refresh = true);
  bool VoxelPlace(Vector3d position, const BlockType& type, bool playSound = false, bool refresh = true) {
    return VoxelPlace(position, type.Index, type.Tint, 1.0f, 0, playSound, refresh);
  }
  // Empties a cell. Returns false when it was already empty.
  bool VoxelDestroy(Vector3d position, bool playSound = false, bool refresh = true);
  // Writes a voxel as it is (generation, loading, tools): no sound, no damage reset.
  void SetVoxel(Vector3Int cell, const Voxel& voxel, bool refresh = true);
  // Queues the chunk holding a cell (and its touched neighbours) for the renderer.
  void RefreshChunkAt(Vector3Int cell);

  // ---- Ray casts ----
  // Exact grid traversal from origin along direction up to maxDistance. A voxel stops the ray
  // when it is not empty or a hole, its opacity is at least minOpacity and its block's layer
  // is in layerMask. Missing chunks are empty unless createChunks is set (then generated).
  // When the physics layer answers ColliderRayQuery and a collider lies nearer than any such
  // voxel, the cast reports that hit with VoxelIndex -1 (no voxel): callers that need a voxel
  // check the index.
  bool RayCast(Vector3d origin, Vector3 direction, VoxelHit& hit, float maxDistance = 0.0f, int minOpacity = 0,
               ColliderFilter colliders = ColliderFilter::AnyCollider, int layerMask = -1,
               bool createChunks = false);
  // Damages the first voxel the ray meets and those within damageRadius of it; a voxel whose
  // accumulated damage reaches its block's resistance breaks. Returns the damaged voxel count.
  int RayHit(Vector3d origin, Vector3 direction, int damage, float hitRange, int damageRadius = 0);
  // Accumulated damage of a cell (0 when undamaged).
  float DamageOf(Vector3Int cell) const { return _damage.Of(cell); }

  // Set by the physics layer: the distance along a ray (world coordinates) to the first
  // collider the filter and layer mask let through, with the surface normal there.
  std::function<bool(Vector3d origin, Vector3 direction, float maxDistance, ColliderFilter filter, int layerMask,
                     float& distance, Vector3& normal)>
      ColliderRayQuery;
  // Set by the physics layer: does a box (world coordinates) overlap any collider on the voxel layer?
  std::function<bool(Vector3d boxMin, Vector3d boxMax)> ColliderOverlapQuery;
  // Would a block of this type at this position overlap a collider? False for non-solid blocks.
  bool IsOverlappingColliders(Vector3d position, int typeIndex) const;

  // Sound requests (sound id, world position) for the audio layer.
  Event<const std::string&, Vector3d> SoundRequested;
  Event<Vector3Int, int> VoxelPlaced;     // cell, type index
  Event<Vector3Int, int> VoxelDestroyed;  // cell, old type index

  // ---- Settings and state ----
  int waterLevel = 0;
  bool initialized = false;
  bool applicationIsPlaying = true;
  bool saveFileIsLoaded = false;
  bool isMobilePlatform = false;
  bool BuildMode = false;
  bool realisticWater = false;  // the underwater look: the realistic variant reads the camera matrix
  float DefaultRayDistance = 1000.0f;
  WorldPlayer Player;

  // Chunks streamed and drawn around the centre, horizontally: the content's value until the
  // player's display setting is applied. Streaming, the chunk renderer and the automatic fog
  // read it here; a change streams at once, without waiting for the centre to move.
  int ViewDistance() const { return _streamer.ViewDistance(); }
  void SetViewDistance(int chunks) { _streamer.SetViewDistance(chunks); }

  // The world's settings. Configure before SetTerrainGenerator; it also takes the view
  // distance, waterLevel and the fog fall-off from it.
  void Configure(const WorldDefinition& definition);
  const WorldDefinition& Definition() const { return _definition; }
  // The terrain hook (not owned). Initialises it and restarts generation.
  void SetTerrainGenerator(TerrainGeneratorBase* generator);
  // The same, the world keeping the generator alive as long as it uses it.
  void SetTerrainGenerator(std::unique_ptr<TerrainGeneratorBase> generator);
  TerrainGeneratorBase* TerrainGenerator() const { return _streamer.Generator(); }
  WorldGenerator& Generation() { return _streamer.Generation(); }

  // ---- Terrain queries ----
  // Top face height of the ground at a column (the generator's ground level + 1); with water,
  // at least the top of the water.
  float GetTerrainHeight(Vector3d position, bool includeWater = true);
  // Top face of the highest solid voxel at the column at or below limitY among loaded chunks,
  // else the terrain height.
  float GetTopMostHeight(Vector3d position, float limitY);
  // Plants and trees asked for by the generator or the game; parts in chunks not loaded yet
  // are kept and laid when those chunks arrive.
  void RequestTree(Vector3d groundPosition, int treeIndex) { _decorations.RequestTree(groundPosition, treeIndex); }
  void RequestVegetation(Vector3d position, int typeIndex) { _decorations.RequestVegetation(position, typeIndex); }
  int CreatedVegetation() const { return _decorations.CreatedVegetation(); }
  // Tree and plant cells waiting for their chunk to arrive.
  std::size_t PendingDecorationCount() const { return _decorations.PendingCount(); }

  // ---- Generation around the character ----
  // Asks for missing chunks around a world position, nearest first, takes finished ones under
  // the frame budget and drops far unchanged ones. Update calls it with the character's (or
  // the main camera's) position.
  void UpdateStreaming(Vector3d center);
  // Chunks still missing within the start radius, and how many there are in all.
  float InitializationProgress() const { return _streamer.InitializationProgress(); }
  // Every chunk within the view distance of the last streaming centre is loaded.
  bool StreamingComplete() const { return _streamer.Complete(); }
  // Streaming will bring the chunk: it is in range around the streaming centre and not loaded.
  bool AwaitsChunk(Vector3Int chunkCoord) const { return _streamer.Awaits(chunkCoord); }
  // Initialised, and the loading panel is down: what the view shows is the world.
  bool StartupShown() const { return initialized && !_startup.HoldingPanel(); }
  Event<> OnInitialized;

  // ---- Hooks ----
  void RegisterCharacterController(Component* controller) { _character = controller; }
  Component* CharacterController() const { return _character; }
  // The two input controllers the scene provides; the world activates the one for the
  // platform when it initialises and calls its Init once.
  WorldInputBase* PcInputController = nullptr;
  WorldInputBase* MobileInputController = nullptr;
  WorldInputBase* input() const { return _startup.Input(); }
  // Switches between the two controllers while playing; InputChanged tells who holds the old one.
  void SwitchInput(bool mobile) { _startup.SwitchInput(mobile); }
  Event<> InputChanged;
  WorldUIBase* UI = nullptr;
  // What generation follows while no character is registered: the main camera's transform,
  // set by the scene builder (the world knows nothing of cameras).
  Transform* CameraAnchor = nullptr;
  // The position generation centres on: the character, else the camera anchor, else the origin.
  Vector3d AnchorPosition() const;

  // ---- Highlights (drawn by the renderer) ----
  void HighlightVoxel(const VoxelHit& hit, Color color, float edgeWidth = 0.02f) {
    _highlights.HighlightVoxel(hit, color, edgeWidth);
  }
  void HideVoxelHighlight() { _highlights.HideVoxelHighlight(); }
  const VoxelHighlight& CurrentVoxelHighlight() const { return _highlights.CurrentVoxelHighlight(); }
  // A translucent copy of a model at a world origin, as a scene object carrying a
  // ModelHighlightView; the same object is reused by later calls. Null without a scene.
  GameObject* ModelHighlight(const ModelTemplate& model, Vector3d origin, float rotationDegrees = 0.0f,
                             Color color = Color{1, 1, 1, 0.5f});
  void HideModelHighlight() { _highlights.HideModelHighlight(); }

  // ---- Floating origin ----
  // Before a shift: (scene shift, allow); a handler sets allow to false to refuse it.
  Event<Vector3d, bool&> OnOriginPreShift;
  Event<Vector3d> OnOriginPostShift;
  // Moves the scene's objects by shift and the pivot with them; false when a handler refused.
  bool ShiftOrigin(Vector3d shift);

  // ---- Fog ----
  float fogDistance = 128.0f;
  float fogFallOff = 0.2f;
  FogVector fog;
  float AutomaticFogDistance() const { return float(ViewDistance() * Chunk::Size); }
  // Sets the distance and the global fog vector from it and the fall-off.
  void SetFogDistance(float distance);

  // ---- World save ----
  // The store chunks the player changed are kept in (not owned); chunks saved there replace
  // generated ones as they load.
  void SetStore(WorldStore* store);
  void SetStore(std::unique_ptr<WorldStore> store);
  // Writes every changed chunk in one transaction; false (with the reason logged, and its kind
  // in `failure` when given) on failure, leaving the previous save whole.
  bool SaveWorld(WriteFailure* failure = nullptr) { return _saver.SaveWorld(failure); }
  // The same save written on another thread (the save worker), so that no frame waits for it.
  // Takes a snapshot of the changed chunks now (they share their storage with it until they are
  // written to) and returns the work that encodes and writes it; from then until the result is
  // in, the main thread keeps off the store, so the work must be run. The work returns whether
  // the save was written. Empty, with the reason in `failure`, when there is nothing to hand
  // over (no store; the store's chunks not known yet while it is in use).
  std::function<bool()> CaptureSave(WriteFailure* failure = nullptr) { return _saver.CaptureSave(failure); }
  // The result of the last save handed over, once it is in (the chunks it wrote count as saved
  // at the revision they were captured at); nothing while it is still being written.
  std::optional<WriteFailure> TakeSaveResult() { return _saver.TakeSaveResult(); }
  bool SaveInFlight() const { return _saver.SaveInFlight(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  BlockTypeList _blockTypes;
  VoxelRayWalk _rayWalk{_blockTypes};
  WorldDefinition _definition;
  Component* _character = nullptr;
  VoxelHighlights _highlights;
  ChunkMap _chunks;
  MiningDamage _damage;
  OriginShifter _origin{OnOriginPreShift, OnOriginPostShift};
  WorldSaver _saver{*this};
  DecorationPlacer _decorations{_chunks, _blockTypes, _definition};
  ChunkStreamer _streamer{_chunks, _decorations, _saver, _blockTypes, _definition};
  WorldStartup _startup{*this};
};

}  // namespace Stonemere
