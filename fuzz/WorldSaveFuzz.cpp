// The world save: a chunk's stored blob (block-name table and compressed voxels), and the
// database file that holds the blobs. The first byte picks: 0 to 2, the rest is one chunk's
// blob; 3, the rest is the database file, every chunk of which is then read.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;
using Stonemere::Fuzz::ContentBlockTypes;

namespace {
// A chunk read from a blob holds only known types; a refused blob leaves the chunk untouched.
void DecodeAndCheck(std::span<const std::uint8_t> blob, int formatVersion) {
  const BlockTypeList& types = ContentBlockTypes();
  Chunk chunk({0, 0, 0});
  const Chunk untouched({0, 0, 0});
  std::string error;
  if (!ChunkCodec::Decode(blob, formatVersion, types, chunk, error)) {
    if (error.empty() || chunk.Voxels() != untouched.Voxels()) __builtin_trap();
    return;
  }
  for (const Voxel& voxel : chunk.Voxels())
    if (!types.IsValid(voxel.Type)) __builtin_trap();
  // What was read saves and reads back the same.
  Chunk again({0, 0, 0});
  if (!ChunkCodec::Decode(ChunkCodec::Encode(chunk, types), ChunkCodec::FormatVersion, types, again, error) ||
      again.Voxels() != chunk.Voxels())
    __builtin_trap();
}

void ReadDatabase(std::span<const std::uint8_t> bytes) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stonemere-fuzz-worldsave-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "world.db", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  SqliteWorldStore store;
  std::string error;
  if (!store.Open(folder / "world.db", error)) return;
  int read = 0;
  for (const Vector3Int coord : store.ListChunks(error)) {
    if (++read > 64) break;
    int version = 0;
    std::vector<std::uint8_t> blob;
    if (store.LoadChunk(coord, version, blob, error)) DecodeAndCheck(blob, version);
  }
  store.Close();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
    case 1:
      DecodeAndCheck(rest, ChunkCodec::FormatVersion);
      break;
    case 2:
      DecodeAndCheck(rest, data[0] >> 2);
      break;
    default:
      ReadDatabase(rest);
      break;
  }
  return 0;
}
