/*
 * Sets up what the world benches share: the game's world with its terrain, a database path unique
 * to the process, and a thousand edited chunks. A failed load is only logged, so a LoadedWorld
 * exists either way.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/voxel/VoxelWorld.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

namespace Stonemere::Bench {

// The game's world from content, with its terrain.
struct LoadedWorld {
  VoxelWorld World;
  EarthTerrain Terrain;
  LoadedWorld() {
    Log::SetEchoToStderr(false);
    std::string error;
    if (!WorldContentLoader::Load(World, Terrain, ContentFolder::Path(), error)) Log::Error(error);
  }
};

inline std::filesystem::path BenchDatabase() {
  return std::filesystem::temp_directory_path() / ("stonemere-bench-world-" + std::to_string(::getpid()) + ".db");
}

inline void RemoveDatabase(const std::filesystem::path& file) {
  // SQLite may leave -wal and -shm files beside the database; a missing file is no error here.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

// 1,000 generated chunks, each with one block changed by the player.
inline void ChangeThousandChunks(VoxelWorld& world) {
  const int bricks = world.BlockTypes().Find("Bricks");
  for (int i = 0; i < 1000; ++i) {
    // Gives 10 x 10 x 10 distinct chunks: i = 237 becomes (2, 0, -2).
    const Vector3Int c{i % 10 - 5, i / 100 - 2, (i / 10) % 10 - 5};
    world.GetOrCreateChunk(c);
    world.VoxelPlace(VoxelWorld::CenterOf({c.x * 16 + 3, c.y * 16 + 3, c.z * 16 + 3}), bricks, Color32{});
  }
}

}  // namespace Stonemere::Bench
