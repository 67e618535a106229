/*
 * Runs in two steps: FindMissing takes finished chunks, follows the centre and fills _missing,
 * then RequestMissing sorts that list and loads or requests its chunks. _complete stops the search
 * once a list comes out empty; a new centre, view distance or generator clears it. Chunks enter
 * the map through Adopt, and only generated ones are decorated. Distance across the ground decides
 * what is wanted, while the rows are bounded separately.
 */
#include "platform/voxel/ChunkStreamer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/voxel/ChunkMap.h"
#include "platform/voxel/DecorationPlacer.h"
#include "platform/voxel/TerrainGeneratorBase.h"
#include "platform/voxel/WorldDefinition.h"
#include "platform/voxel/WorldSaver.h"

namespace Stonemere {

namespace {
// Subtracted from the squared distance. At view distance 8 the farthest chunk scores at most 64 +
// 64 = 128, while a start column's chunk 8 rows up scores 64 - 1048576.
constexpr int StartAreaFirst = 1 << 20;  // ahead of any distance in the view
}  // namespace

ChunkStreamer::ChunkStreamer(ChunkMap& chunks, DecorationPlacer& decorations, WorldSaver& saver,
                             BlockTypeList& types, const WorldDefinition& definition)
    : _chunks(chunks), _decorations(decorations), _saver(saver), _types(types), _definition(definition) {
  _generator.OnChunkReady = [this](GeneratedChunk& generated) { Integrate(generated); };
}

// Needed here because _ownedGenerator is declared after _generator and so is destroyed before it.
ChunkStreamer::~ChunkStreamer() { _generator.Shutdown(); }

// A shorter distance unloads nothing by itself; far chunks go when the centre next enters another
// chunk.
void ChunkStreamer::SetViewDistance(int chunks) {
  if (chunks == _viewDistance) return;
  _viewDistance = chunks;
  _complete = false;
}

void ChunkStreamer::SetTerrainGenerator(TerrainGeneratorBase* generator, int waterLevel) {
  _generator.Configure(generator, &_types, &_definition, waterLevel, _definition.WorkerThreads);
  _complete = false;
  // Released only after Configure has its replacement, and kept when the caller passes the owned
  // generator again.
  if (_ownedGenerator.get() != generator) _ownedGenerator.reset();
}

void ChunkStreamer::SetTerrainGenerator(std::unique_ptr<TerrainGeneratorBase> generator, int waterLevel) {
  _generator.Configure(generator.get(), &_types, &_definition, waterLevel, _definition.WorkerThreads);
  _complete = false;
  _ownedGenerator = std::move(generator);
}

Chunk& ChunkStreamer::GetOrCreate(Vector3Int coord) {
  if (Chunk* existing = _chunks.Get(coord)) return *existing;
  if (std::unique_ptr<Chunk> saved = _saver.LoadSavedChunk(coord)) return _chunks.Adopt(std::move(saved));
  GeneratedChunk generated = _generator.GenerateNow(coord);
  return Integrate(generated);
}

Chunk& ChunkStreamer::Integrate(GeneratedChunk& generated) {
  const Vector3Int coord = generated.Result->Coord();
  // The chunk in the map wins, since it may hold edits; the generated one is dropped along with
  // its trees and plants.
  if (Chunk* existing = _chunks.Get(coord)) return *existing;  // made meanwhile (a cast or an edit asked for it)
  // Adopted before decorating, because the placer finds its target chunks through the map.
  Chunk& chunk = _chunks.Adopt(std::move(generated.Result));
  _decorations.DecorateGenerated(chunk, generated);
  return chunk;
}

bool ChunkStreamer::FindMissing(Vector3d center) {
  // Limited by time alone: a count per frame would tie the filling of the view to the frame rate.
  _generator.TakeFinished(std::numeric_limits<int>::max(), double(_definition.FrameBudgetMs) / 1000.0);
  const Vector3Int centerChunk = ChunkMap::ChunkCoordOfCell(ChunkMap::CellOf(center));
  Recenter(centerChunk);
  // Tested after Recenter, which may clear _complete. Without a generator the search must stop
  // here, as the row limits read its heights.
  if (_complete || !_generator.Generator()) return false;
  ListMissing(centerChunk);
  return true;
}

void ChunkStreamer::Recenter(Vector3Int centerChunk) {
  if (centerChunk == _lastCenter) return;
  // INT32_MIN marks that no centre was set yet, so there is nothing to unload.
  if (_lastCenter.x != INT32_MIN) UnloadFarChunks(centerChunk);
  _lastCenter = centerChunk;
  _complete = false;
}

int ChunkStreamer::LowestRow(Vector3Int centerChunk) const {
  // With centre row 4, view distance 8 and minHeight -20 this is max(-4, -2) = -2. Flooring keeps
  // the partly filled row below zero.
  return std::max(centerChunk.y - std::max(1, _viewDistance), int(std::floor(_generator.Generator()->minHeight / 16.0f)));
}

int ChunkStreamer::HighestRow(Vector3Int centerChunk) const {
  return std::min(centerChunk.y + std::max(1, _viewDistance), int(std::floor(_generator.Generator()->maxHeight / 16.0f)));
}

// Must use the same circle and rows as ListMissing, or it would report chunks that are never
// requested.
bool ChunkStreamer::Awaits(Vector3Int coord) const {
  if (!_generator.Generator() || _lastCenter.x == INT32_MIN || _complete) return false;
  const int r = std::max(1, _viewDistance);
  const int dx = coord.x - _lastCenter.x, dz = coord.z - _lastCenter.z;
  if (dx * dx + dz * dz > r * r || coord.y < LowestRow(_lastCenter) || coord.y > HighestRow(_lastCenter)) return false;
  return !_chunks.Contains(coord);
}

void ChunkStreamer::ListMissing(Vector3Int centerChunk) {
  const int r = std::max(1, _viewDistance);
  const int minY = LowestRow(centerChunk);
  const int maxY = HighestRow(centerChunk);
  const int startRadius = _definition.InitialRadius;
  // Needed counts loaded and missing chunks alike. Start columns outside the view circle are not
  // visited and so not counted.
  int startNeeded = 0, startMissing = 0;
  _missing.clear();
  for (int dz = -r; dz <= r; ++dz)
    for (int dx = -r; dx <= r; ++dx) {
      if (dx * dx + dz * dz > r * r) continue;
      for (int y = minY; y <= maxY; ++y) {
        const Vector3Int c{centerChunk.x + dx, y, centerChunk.z + dz};
        const bool inStart = dx * dx + dz * dz <= startRadius * startRadius;
        startNeeded += inStart;
        if (_chunks.Contains(c)) continue;
        startMissing += inStart;
        const int dy = y - centerChunk.y;
        // The columns around the centre come first, sky and deep rock included: the world
        // starts once they are in, and by distance alone their top and bottom rows would wait
        // for most of the view.
        _missing.push_back({dx * dx + dz * dz + dy * dy - (inStart ? StartAreaFirst : 0), c});
      }
    }
  // With no start chunks in the row range, progress is 1 and the start area counts as loaded.
  _initProgress = startNeeded ? float(startNeeded - startMissing) / float(startNeeded) : 1.0f;
  _startAreaLoaded = startMissing == 0;
}

// Call it only after FindMissing returned true: an empty list is taken to mean that everything is
// loaded, and the list is emptied at the end.
void ChunkStreamer::RequestMissing() {
  if (_missing.empty()) {
    _complete = true;
    return;
  }
  std::sort(_missing.begin(), _missing.end(), [](const Candidate& a, const Candidate& b) {
    return a.DistanceSq < b.DistanceSq;
  });
  for (const Candidate& c : _missing) {
    // Whatever is left over, saved chunks included, is listed again by the next search, as
    // _complete stays false.
    if (_generator.InFlight() >= _definition.MaxJobsInFlight) break;
    if (_generator.IsRequested(c.Coord)) continue;
    // Saved chunks are read once the save being written has given the store back.
    if (_saver.SaveInFlight() && _saver.IsSaved(c.Coord)) continue;
    if (std::unique_ptr<Chunk> saved = _saver.LoadSavedChunk(c.Coord)) {
      _chunks.Adopt(std::move(saved));
      continue;
    }
    _generator.Request(c.Coord, double(c.DistanceSq));
  }
  _missing.clear();
}

void ChunkStreamer::UnloadFarChunks(Vector3Int centerChunk) {
  // Two chunks of slack keep small moves back and forth from dropping and reloading the edge. At
  // view distance 8 a chunk 11 columns away goes (121 > 100), one 10 away stays.
  const int keep = std::max(1, _viewDistance) + 2;
  // Collected first, since erasing from the map inside ForEach would break its iteration.
  std::vector<Vector3Int> far;
  _chunks.ForEach([&](const Chunk& chunk) {
    const Vector3Int c = chunk.Coord();
    const int dx = c.x - centerChunk.x, dz = c.z - centerChunk.z;
    if (dx * dx + dz * dz <= keep * keep) return;
    // Changes not yet in the world save stay in memory (unless they are never to be saved: the
    // saved chunk loads in their place next time).
    if (chunk.Modified && chunk.SavedRevision != chunk.Revision && !_saver.IsKept(c)) return;
    _saver.Unloading(c);
    far.push_back(c);
  });
  for (Vector3Int c : far) _chunks.Remove(c);
  // Requests made for the old centre are dropped; those still wanted are listed again around the
  // new one.
  _generator.CancelAll();
  // Comes after the removals, because it asks the map which chunks are still loaded.
  _decorations.ForgetOrphaned([this](Vector3Int coord) { return _saver.IsSaved(coord); });
}

}  // namespace Stonemere
