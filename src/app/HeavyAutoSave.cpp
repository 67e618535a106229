#include "app/HeavyAutoSave.h"

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserDataJson.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
int FirstSolidType(const VoxelWorld& world) {
  for (int i = 1; i < world.BlockTypes().Count(); ++i) {
    const BlockType& type = world.BlockTypes().At(i);
    if (type.Solid && !type.IsWater && !type.ForAutoBuilding) return i;
  }
  return 0;
}
}  // namespace

HeavyAutoSave::HeavyAutoSave(Engine& engine) {
  engine.AddStageHandler(FrameStage::PlatformEvents, [this] { Frame(); });
  Log::Info("Heavy auto-save: each auto-save writes " + std::to_string(ChangedChunks) + " changed chunks and a record of about " +
            std::to_string(RecordBytes / 1'000'000) + " MB");
}

void HeavyAutoSave::Frame() {
  if (!DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  // The load for the next save is made once this one is written, outside the saving frames.
  if (data.SaveHandedOver()) {
    _loaded = false;
    return;
  }
  VoxelWorld* world = data.Environment;
  if (_loaded || !world || !world->initialized) return;
  _loaded = _made = true;
  const int chunks = ChangeChunks(*world);
  const std::size_t bytes = GrowRecord(data);
  Log::Info("Heavy auto-save: " + std::to_string(chunks) + " chunks changed, the record is " + std::to_string(bytes) +
            " bytes of JSON");
}

// The first solid block of each loaded chunk with content is placed again: the chunk is changed
// for the world save without looking any different.
int HeavyAutoSave::ChangeChunks(VoxelWorld& world) {
  std::vector<Vector3Int> cells;
  world.ForEachChunk([&](const Chunk& chunk) {
    if (int(cells.size()) >= ChangedChunks || !chunk.HasContent) return;
    const Vector3Int base{chunk.Coord().x * Chunk::Size, chunk.Coord().y * Chunk::Size, chunk.Coord().z * Chunk::Size};
    for (int y = Chunk::Size - 1; y >= 0; --y)
      for (int z = 0; z < Chunk::Size; ++z)
        for (int x = 0; x < Chunk::Size; ++x) {
          const Vector3Int cell{base.x + x, base.y + y, base.z + z};
          const Voxel voxel = chunk.At(VoxelWorld::VoxelIndexOfCell(cell));
          if (voxel.IsEmpty() || voxel.IsHole() || world.TypeOf(voxel).IsWater) continue;
          cells.push_back(cell);
          return;
        }
  });
  for (Vector3Int cell : cells) {
    const Voxel voxel = world.GetVoxel(cell);
    world.VoxelPlace(VoxelWorld::CenterOf(cell), voxel.Type, voxel.Tint, 1.0f, 0, false, false);
  }
  // Too few chunks with content in view: empty ones get a block placed and taken away again.
  std::vector<Vector3Int> empty;
  world.ForEachChunk([&](const Chunk& chunk) {
    if (cells.size() + empty.size() >= std::size_t(ChangedChunks) || chunk.HasContent) return;
    empty.push_back({chunk.Coord().x * Chunk::Size, chunk.Coord().y * Chunk::Size, chunk.Coord().z * Chunk::Size});
  });
  const int placed = FirstSolidType(world);
  for (Vector3Int cell : empty) {
    if (placed <= 0 || !world.GetVoxel(cell).IsEmpty()) continue;
    world.VoxelPlace(VoxelWorld::CenterOf(cell), placed, Color32{}, 1.0f, 0, false, false);
    world.VoxelDestroy(VoxelWorld::CenterOf(cell), false, false);
  }
  return int(cells.size() + empty.size());
}

// Buildings placed far out of the way, each with 2,000 cells still to build, as a long-played
// record has them.
std::size_t HeavyAutoSave::GrowRecord(DataManager& data) {
  auto jsonBytes = [&data] {
    UserData record = data.UserData;
    record.ItemDatas = record.ListItemDatas;
    record.BuildingUnlocks = record.ListBuildingUnlocks;
    record.AutoBuildingSavings = record.ListAutoBuildingSavings;
    std::string text, error;
    UserDataJson::Write(record, text, error);
    return text.size();
  };
  std::size_t bytes = jsonBytes();
  unsigned seed = 1;
  while (bytes < RecordBytes) {
    for (int b = 0; b < 10; ++b) {
      UserData::AutoBuildingSaving placed;
      const int n = int(data.UserData.ListAutoBuildingSavings.size());
      placed.x = 100000.0f + float(n % 50) * 200.0f;
      placed.y = 32.0f;
      placed.z = 100000.0f + float(n / 50) * 200.0f;
      for (int c = 0; c < 2000; ++c) {
        seed = seed * 1103515245u + 12345u;
        placed.BitIndexRemaining.push_back(int((seed >> 8) % 12000));
      }
      data.UserData.ListAutoBuildingSavings.push_back(std::move(placed));
    }
    bytes = jsonBytes();
  }
  return bytes;
}

}  // namespace Stonemere
