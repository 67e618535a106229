#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"
#include "platform/voxel/CellKey.h"
#include "platform/voxel/Voxel.h"

namespace Stonemere {

class BlockTypeList;
class Chunk;
class ChunkMap;
class WorldDefinition;
struct GeneratedChunk;

// Lays the trees and plants that generation or the game asks for. Parts falling into chunks
// not loaded yet wait and are laid when those chunks are generated.
class DecorationPlacer {
 public:
  DecorationPlacer(ChunkMap& chunks, const BlockTypeList& types, const WorldDefinition& definition)
      : _chunks(chunks), _types(types), _definition(definition) {}

  void RequestTree(Vector3d groundPosition, int treeIndex);
  void RequestVegetation(Vector3d position, int typeIndex);
  // A generated chunk joined the map: what waited for it, then what it asked for.
  void DecorateGenerated(Chunk& chunk, const GeneratedChunk& generated);
  // Drops waiting cells no chunk around which is loaded or saved (isSaved) any more.
  void ForgetOrphaned(const std::function<bool(Vector3Int)>& isSaved);

  int CreatedVegetation() const { return _createdVegetation; }
  // Tree and plant cells waiting for their chunk to arrive.
  std::size_t PendingCount() const;

 private:
  struct Pending {
    Vector3Int Cell;
    Voxel Value;
    bool OverwriteSoft;
  };
  void Place(Vector3Int cell, Voxel voxel, bool overwriteSoft);
  void ApplyPending(Chunk& chunk);

  ChunkMap& _chunks;
  const BlockTypeList& _types;
  const WorldDefinition& _definition;
  std::unordered_map<std::uint64_t, std::vector<Pending>, PackedCellHash> _pending;
  int _createdVegetation = 0;
};

}  // namespace Stonemere
