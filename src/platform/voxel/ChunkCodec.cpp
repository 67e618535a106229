/*
 * Turns a chunk into a blob and back. The blob holds a two-byte entry count, then each name as a
 * length byte and its characters, then one zstd frame of 32768 raw bytes. The raw bytes lie in
 * planes: types from 0, opacity from 8192, water from 12288, tint from 16384. Encode and Decode
 * must agree on this layout, and a change to it needs a new FormatVersion. Decode checks
 * everything into local storage first and writes to the chunk last.
 */
#include "platform/voxel/ChunkCodec.h"

#include <zstd.h>

#include <array>
#include <cstring>
#include <memory>
#include <algorithm>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"

namespace Stonemere {

namespace {

// Planes of the raw form: type palette index (2 bytes), opacity, water level, tint (4).
constexpr std::size_t RawSize = std::size_t(Chunk::Volume) * 8;

}  // namespace

std::vector<std::string> ChunkCodec::TypeNames(const BlockTypeList& types) {
  std::vector<std::string> names;
  names.reserve(std::size_t(types.Count()));
  for (const BlockType& type : types.All()) names.push_back(type.Name);
  return names;
}

std::vector<std::uint8_t> ChunkCodec::Encode(const Chunk& chunk, const BlockTypeList& types) {
  return Encode(chunk, TypeNames(types));
}

std::vector<std::uint8_t> ChunkCodec::Encode(const Chunk& chunk, std::span<const std::string> typeNames) {
  static const std::string noName;
  // Type index to its place in the chunk's table (0xFFFF: not in it yet).
  std::vector<std::uint16_t> paletteOf(std::max<std::size_t>(typeNames.size(), 1), 0xFFFF);
  // Entries are numbered by first use: voxels of types 7, 7, 3 give entries 0, 0, 1 and the table
  // {7, 3}. A chunk has 4096 voxels, so no entry reaches the 0xFFFF mark.
  std::vector<int> palette;
  std::vector<std::uint8_t> raw(RawSize);
  // The const access matters: the non-const one would take a block of its own for a uniform or
  // shared chunk.
  const auto& voxels = chunk.Voxels();
  for (int i = 0; i < Chunk::Volume; ++i) {
    const Voxel& v = voxels[std::size_t(i)];
    // A type beyond the name list is written as type 0, which has a slot even when the list is
    // empty.
    const std::size_t type = v.Type < paletteOf.size() ? v.Type : 0;
    if (paletteOf[type] == 0xFFFF) {
      paletteOf[type] = std::uint16_t(palette.size());
      palette.push_back(int(type));
    }
    const std::uint16_t entry = paletteOf[type];
    const std::size_t n = std::size_t(i);
    raw[2 * n] = std::uint8_t(entry);
    raw[2 * n + 1] = std::uint8_t(entry >> 8);
    raw[2 * Chunk::Volume + n] = v.Opacity;
    raw[3 * Chunk::Volume + n] = v.WaterLevel;
    raw[4 * Chunk::Volume + 4 * n] = v.Tint.r;
    raw[4 * Chunk::Volume + 4 * n + 1] = v.Tint.g;
    raw[4 * Chunk::Volume + 4 * n + 2] = v.Tint.b;
    raw[4 * Chunk::Volume + 4 * n + 3] = v.Tint.a;
  }
  std::vector<std::uint8_t> out;
  out.push_back(std::uint8_t(palette.size()));
  out.push_back(std::uint8_t(palette.size() >> 8));
  for (int type : palette) {
    const std::string& name =
        std::size_t(type) < typeNames.size() ? typeNames[std::size_t(type)] : typeNames.empty() ? noName : typeNames[0];
    // The length is stored in one byte, so at most 255 characters are written.
    const std::size_t len = std::min<std::size_t>(name.size(), 255);
    out.push_back(std::uint8_t(len));
    for (std::size_t c = 0; c < len; ++c) out.push_back(std::uint8_t(name[c]));
  }
  const std::size_t header = out.size();
  // Room for the worst case, so incompressible voxels still fit; the excess is cut off below.
  out.resize(header + ZSTD_compressBound(RawSize));
  // One compression context per thread: making one per chunk costs more than compressing.
  thread_local std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
  const std::size_t packed =
      ZSTD_compressCCtx(context.get(), out.data() + header, out.size() - header, raw.data(), raw.size(), 1);
  // If compression failed, only the name table remains, and Decode rejects such a blob because it
  // finds no frame after the table.
  out.resize(header + (ZSTD_isError(packed) ? 0 : packed));
  return out;
}

bool ChunkCodec::Decode(std::span<const std::uint8_t> blob, int formatVersion, const BlockTypeList& types,
                        Chunk& chunk, std::string& error, int* unknownNames) {
  if (formatVersion != FormatVersion) {
    error = "format version " + std::to_string(formatVersion) + " is not one this game reads";
    return false;
  }
  if (blob.size() < 2) {
    error = "the chunk data is too short";
    return false;
  }
  const std::size_t count = std::size_t(blob[0]) | std::size_t(blob[1]) << 8;
  if (count == 0 || count > std::size_t(Chunk::Volume)) {
    error = "the block table has " + std::to_string(count) + " entries";
    return false;
  }
  std::vector<int> palette(count);
  std::size_t pos = 2;
  int unknown = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The first test keeps the subtraction from wrapping below zero. With 10 bytes, pos 6 and a
    // length of 4, only 3 bytes follow the length byte, so the table is refused.
    if (pos >= blob.size() || blob.size() - pos - 1 < blob[pos]) {
      error = "the block table is cut short";
      return false;
    }
    const std::size_t len = blob[pos++];
    const std::string name(reinterpret_cast<const char*>(blob.data() + pos), len);
    pos += len;
    const int type = types.Find(name);
    if (type == BlockType::None) ++unknown;
    // Hole becomes empty too, but only names missing from the list count as unknown.
    palette[i] = type == BlockType::None || type == Voxel::Hole ? Voxel::Empty : type;
  }
  // The size in the frame header is checked before decompressing; zstd's values for an unknown
  // size or a bad header differ from RawSize as well.
  const unsigned long long size = ZSTD_getFrameContentSize(blob.data() + pos, blob.size() - pos);
  if (size != RawSize) {
    error = "the compressed voxels are damaged";
    return false;
  }
  std::vector<std::uint8_t> raw(RawSize);
  thread_local std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), &ZSTD_freeDCtx);
  const std::size_t got = ZSTD_decompressDCtx(context.get(), raw.data(), raw.size(), blob.data() + pos, blob.size() - pos);
  if (ZSTD_isError(got) || got != RawSize) {
    error = "the compressed voxels are damaged";
    return false;
  }
  // Filled apart from the chunk, so a bad value halfway through leaves the chunk as it was.
  std::array<Voxel, Chunk::Volume> voxels;
  for (std::size_t n = 0; n < std::size_t(Chunk::Volume); ++n) {
    const std::size_t index = std::size_t(raw[2 * n]) | std::size_t(raw[2 * n + 1]) << 8;
    const std::uint8_t opacity = raw[2 * Chunk::Volume + n], water = raw[3 * Chunk::Volume + n];
    if (index >= count || opacity > 15 || water > 15) {
      error = "voxel " + std::to_string(n) + " holds values out of range";
      return false;
    }
    Voxel& v = voxels[n];
    v.Type = std::uint16_t(palette[index]);
    // Cells that end up empty, also through an unknown name, lose their opacity and water but keep
    // their tint.
    v.Opacity = v.Type == Voxel::Empty ? 0 : opacity;
    v.WaterLevel = v.Type == Voxel::Empty ? 0 : water;
    const std::uint8_t* t = &raw[4 * Chunk::Volume + 4 * n];
    v.Tint = {t[0], t[1], t[2], t[3]};
  }
  // The non-const access gives the chunk its own block to write; Compact then returns it if all
  // voxels are alike.
  chunk.Voxels() = voxels;
  chunk.Compact();
  chunk.HasContent = false;
  for (const Voxel& v : voxels)
    if (!v.IsEmpty()) {
      chunk.HasContent = true;
      break;
    }
  if (unknownNames) *unknownNames = unknown;
  return true;
}

}  // namespace Stonemere
