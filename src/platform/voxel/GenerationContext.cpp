/*
 * Works out ground level, moisture and biome for columns, and draws repeatable random numbers from
 * hashes of position and world seed. FillHeightMap answers from a small cache and falls back on
 * ChunkColumnInfo, which has to agree with the single-column path through ColumnInfo and
 * SelectBiome. The sequence behind the argumentless GetRandom depends on its previous value, so
 * RestartSequence has to come before a chunk's first draw.
 */
#include "platform/voxel/GenerationContext.h"

#include <algorithm>
#include <cmath>

#include "platform/math/PerlinNoise.h"
#include "platform/voxel/TerrainGeneratorBase.h"

namespace Stonemere {

namespace {

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// Flooring gives every point inside a voxel the same hash, and going through int64 keeps negative
// coordinates well defined as unsigned. The salt separates values drawn for one position:
// GetRandom uses 0, GetRandomVector 1 to 3, RestartSequence 4.
std::uint64_t HashCell(Vector3d p, int seed, std::uint64_t salt) {
  const auto x = std::uint64_t(std::int64_t(std::floor(p.x)));
  const auto y = std::uint64_t(std::int64_t(std::floor(p.y)));
  const auto z = std::uint64_t(std::int64_t(std::floor(p.z)));
  return Mix(x * 0x9E3779B97F4A7C15ull ^ Mix(y + 0x632BE59BD9B4E019ull) ^ Mix(z * 0x85EBCA77C2B2AE63ull + salt) ^
             std::uint64_t(std::uint32_t(seed)));
}

float ToUnit(std::uint64_t h) { return float(h >> 40) * (1.0f / 16777216.0f); }  // 24 bits: [0, 1)

}  // namespace

void GenerationContext::FillHeightMap(double x0, double z0, HeightMapInfo* columns) {
  if (_heightMaps.empty()) _heightMaps.resize(CachedHeightMaps);
  const auto cx = std::int64_t(std::floor(x0 / 16.0)), cz = std::int64_t(std::floor(z0 / 16.0));
  // Each chunk column has exactly one slot it can use, so two that hash alike evict each other;
  // the exact comparison of X0 and Z0 below tells them apart.
  CachedHeightMap& slot = _heightMaps[std::size_t(Mix(std::uint64_t(cx) * 31 + std::uint64_t(cz)) % CachedHeightMaps)];
  if (!slot.Valid || slot.X0 != x0 || slot.Z0 != z0) {
    slot.Columns.resize(256);
    ChunkColumnInfo(x0, z0, slot.Columns.data());
    slot.Valid = true;
    slot.X0 = x0;
    slot.Z0 = z0;
  }
  std::copy(slot.Columns.begin(), slot.Columns.end(), columns);
}

void GenerationContext::ForgetHeightMaps() {
  // Only the flag drops; the column buffers stay allocated for the next fill.
  for (CachedHeightMap& slot : _heightMaps) slot.Valid = false;
}

HeightMapInfo GenerationContext::ColumnInfo(double x, double z) {
  HeightMapInfo info;
  if (!Generator) return info;
  float altitude = 0.0f, moisture = 0.0f;
  Generator->GetHeightAndMoisture(x, z, altitude, moisture);
  info.moisture = moisture;
  info.groundLevel = GroundLevel(altitude);
  info.biome = SelectBiome(x, z, info.groundLevel);
  return info;
}

void GenerationContext::ChunkColumnInfo(double x0, double z0, HeightMapInfo* columns) {
  constexpr int Side = 16, Columns = Side * Side;
  if (!Generator) {
    std::fill(columns, columns + Columns, HeightMapInfo{});
    return;
  }
  float altitude[Columns], moisture[Columns];
  Generator->GetChunkHeightsAndMoisture(x0, z0, altitude, moisture);
  alignas(16) float noise[Columns];
  if (World) {
    const float scale = World->BiomeNoiseScale > 0.0f ? World->BiomeNoiseScale : 1.0f;
    alignas(16) float xs[Side], zs[Side];
    for (int i = 0; i < Side; ++i) {
      // Scale, offsets and the cast to float after the division must match SelectBiome, or a chunk
      // and a single column would disagree on the biome.
      xs[i] = float((x0 + i) / scale) + 0.37f;
      zs[i] = float((z0 + i) / scale) + 0.71f;
    }
    PerlinNoise::NoiseGrid<Side>(xs, zs, Side, noise);
  }
  for (int i = 0; i < Columns; ++i) {
    HeightMapInfo& info = columns[i];
    info.moisture = moisture[i];
    info.groundLevel = GroundLevel(altitude[i]);
    info.biome = World ? BiomeFor(noise[i], info.groundLevel) : -1;
  }
}

int GenerationContext::GroundLevel(float altitude) const {
  // Halves round away from zero: altitude 0.5 with maxHeight 101 gives 51. Generator is
  // dereferenced here, so callers check it first.
  return int(std::lround(double(altitude) * double(Generator->maxHeight)));
}

int GenerationContext::SelectBiome(double x, double z, int groundLevel) const {
  if (!World) return -1;
  const float scale = World->BiomeNoiseScale > 0.0f ? World->BiomeNoiseScale : 1.0f;
  return BiomeFor(PerlinNoise::Noise(float(x / scale) + 0.37f, float(z / scale) + 0.71f), groundLevel);
}

// The first biome in list order wins where ranges overlap. Ranges exclude their upper bound, so
// adjoining ones share no value, and it is the noise that is held against the moisture range.
// World must be set.
int GenerationContext::BiomeFor(float noise, int groundLevel) const {
  for (std::size_t b = 0; b < World->biomes.size(); ++b) {
    const BiomeDefinition& def = World->biomes[b];
    if (groundLevel >= def.AltitudeMin && groundLevel < def.AltitudeMax && noise >= def.MoistureMin &&
        noise < def.MoistureMax)
      return int(b);
  }
  return World->defaultBiome;
}

float GenerationContext::GetRandom(Vector3d position) const {
  return ToUnit(HashCell(position, World ? World->Seed : 0, 0));
}

Vector3 GenerationContext::GetRandomVector(Vector3d position) const {
  const int seed = World ? World->Seed : 0;
  return {ToUnit(HashCell(position, seed, 1)) * 16.0f, ToUnit(HashCell(position, seed, 2)) * 16.0f,
          ToUnit(HashCell(position, seed, 3)) * 16.0f};
}

float GenerationContext::GetRandom() {
  _sequence = Mix(_sequence + 0x9E3779B97F4A7C15ull);
  return ToUnit(_sequence);
}

void GenerationContext::RestartSequence(Vector3Int c) {
  _sequence = HashCell({double(c.x), double(c.y), double(c.z)}, World ? World->Seed : 0, 4);
}

// Walks the list, taking each weight off the scaled value: weights 1 and 3 with value 0.5 start at
// 2, pass the first with 1 left, and stop at the second. Negative weights count as zero; if
// nothing has weight, the first entry is taken.
int GenerationContext::Pick(const std::vector<WeightedChoice>& list, float value) {
  if (list.empty()) return -1;
  float total = 0.0f;
  for (const WeightedChoice& c : list) total += c.Probability > 0.0f ? c.Probability : 0.0f;
  if (total <= 0.0f) return list.front().Index;
  float at = value * total;
  for (const WeightedChoice& c : list) {
    const float share = c.Probability > 0.0f ? c.Probability : 0.0f;
    if (at < share) return c.Index;
    at -= share;
  }
  // Float rounding can carry the value past the final share; the last entry then takes it.
  return list.back().Index;
}

// Height maps, the random sequence and BiomeGeneration outlive this.
void GenerationContext::Clear() {
  TreeRequests.clear();
  PlantRequests.clear();
  CreatedVegetation = 0;
}

}  // namespace Stonemere
