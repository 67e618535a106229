#include "world/EarthTerrain.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "platform/engine/JsonFields.h"
#include "platform/math/KnuthRandom.h"
#include "platform/math/PerlinNoise.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/WorldDefinition.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

// Voxel indices run x, then z, then y: one step up is one layer of Chunk::Layer cells.
constexpr int Layer = Chunk::Layer;
constexpr int TopLayerStart = (Chunk::Size - 1) * Layer;
constexpr double HalfChunk = Chunk::Size / 2.0;

// Whether the sky reaches the cave cell at index `hole` of a painted column: every cell over
// it up to the ground is cave space, in the chunk and, above it, by the carver's own rule. A
// cave floor under an overhang stays bare: nothing grows where no light comes.
bool OpenToTheSky(const Chunk::VoxelArray& voxels, int hole, Vector3Int cell, int groundLevel, const CaveCarver* caves) {
  int o = hole + Layer, y = cell.y + 1;
  for (; y <= groundLevel && o < int(voxels.size()); ++y, o += Layer)
    if (!voxels[std::size_t(o)].IsHole()) return false;
  for (; y <= groundLevel; ++y)
    if (!caves || !caves->IsCave({cell.x, y, cell.z})) return false;
  return true;
}

// Where the shaping curves' erosion and peaks terms apply, and the spans they blend in over.
constexpr float ErosionFrom = 0.5096074f, ErosionTo = 0.9f, ErosionSpan = 0.3903926f;
constexpr float PeaksFrom = 0.4104085f, PeaksTo = 0.6255807f, PeaksSpan = 0.21517223f;
// The three fields' wavelengths relative to the octave's frequency.
constexpr float FieldScale[3] = {500.0f, 60.0f, 40.0f};

Curve ReadCurve(const JsonFields& terrain, const char* field) {
  const auto& list = terrain.Array(field);
  if (list.empty()) terrain.Fail(field, "must be a list of [x, y] keys");
  std::vector<Curve::Key> keys;
  for (const Json& k : list) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
      terrain.Fail(field, "must be a list of [x, y] keys");
    keys.push_back({k[0].get<float>(), k[1].get<float>()});
  }
  return Curve(std::move(keys));
}

int OptionalBlock(const JsonFields& terrain, const char* field, const BlockTypeList& types) {
  if (!terrain.Has(field) || terrain.Json()[field].is_null()) return -1;
  const std::string name = terrain.Need<std::string>(field);
  const int index = types.Find(name);
  if (index < BlockTypeList::FirstContentIndex) terrain.Fail(field, "names an unknown block \"" + name + "\"");
  return index;
}

Voxel Block(const BlockTypeList& types, int type, int opacity = -1) {
  Voxel v;
  v.Type = std::uint16_t(type);
  v.Opacity = std::uint8_t(opacity >= 0 ? opacity : types[type].Opacity);
  return v;
}

}  // namespace

bool EarthTerrain::Configure(std::string_view worldFileText, const std::string& fileName, const BlockTypeList& types,
                             std::string& error) {
  EarthTerrain t = *this;
  try {
    const Json document = JsonFields::Parse(worldFileText, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("Terrain")) root.Fail("Terrain", "is missing");
    const JsonFields terrain = root.Object("Terrain");
    t.waterVoxel = OptionalBlock(terrain, "Water", types);
    if (t.waterVoxel < 0) terrain.Fail("Water", "must name the water block");
    t.shoreVoxel = OptionalBlock(terrain, "Shore", types);
    t.bedrockVoxel = OptionalBlock(terrain, "Bedrock", types);
    t.AddOre = terrain.Get("AddOre", true);
    t.Octaves = terrain.Get("Octaves", 4, 2, 32);
    t.Persistance = terrain.Get("Persistance", 0.5f);
    t.Lacunarity = terrain.Get("Lacunarity", 2.0f);
    t.Seed = terrain.Get("Seed", 0);
    t.maxHeight = terrain.Get("MaxHeight", 128.0f);
    t.minHeight = terrain.Get("MinHeight", -32.0f);
    if (t.maxHeight <= 0.0f) terrain.Fail("MaxHeight", "must be above 0");
    if (t.minHeight >= t.maxHeight) terrain.Fail("MinHeight", "must lie below MaxHeight");
    t.Continentalness = ReadCurve(terrain, "Continentalness");
    t.Erosion = ReadCurve(terrain, "Erosion");
    t.PeaksAndValleys = ReadCurve(terrain, "PeaksAndValleys");
    t.MergeTerrain = ReadCurve(terrain, "MergeTerrain");
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  *this = std::move(t);
  return true;
}

void EarthTerrain::Init() {
  paintShore = shoreVoxel >= 0;
  if (heightChunkData.size() != std::size_t(Layer)) heightChunkData.assign(Layer, HeightMapInfo{});
  if (env && env->Types) {
    // Make sure the world knows the generator's blocks (content normally lists them already).
    for (int type : {shoreVoxel, waterVoxel, bedrockVoxel})
      if (type >= 0 && env->Types->IsValid(type)) env->Types->Add(env->Types->At(type));
  }
  _drawsOctaves = -1;
  _octave.Octaves = -1;
}

const std::vector<std::pair<int, int>>& EarthTerrain::Draws() {
  if (!CacheDraws) {
    // As the height function was first written: a new generator and a new offset array on
    // every query. Kept for comparison; the draws are the same.
    auto random = std::make_unique<KnuthRandom>(Seed);
    OctaveOffsets = std::vector<Vector2>(std::size_t(std::max(0, Octaves)));
    _draws.resize(std::size_t(std::max(0, Octaves)));
    for (auto& [c, d] : _draws) {
      c = random->Next(-100000, 100000);
      d = random->Next(-100000, 100000);
    }
    _drawsOctaves = -1;
    return _draws;
  }
  if (_drawsOctaves != Octaves || _drawsSeed != Seed) {
    KnuthRandom random(Seed);
    _draws.resize(std::size_t(std::max(0, Octaves)));
    for (auto& [c, d] : _draws) {
      c = random.Next(-100000, 100000);
      d = random.Next(-100000, 100000);
    }
    _drawsSeed = Seed;
    _drawsOctaves = Octaves;
  }
  return _draws;
}

const EarthTerrain::OctaveTable& EarthTerrain::Octave() {
  OctaveTable& t = _octave;
  if (t.Octaves == Octaves && t.Seed == Seed && t.Persistance == Persistance && t.Lacunarity == Lacunarity) return t;
  const std::vector<std::pair<int, int>>& draws = Draws();
  t = OctaveTable{Seed, Octaves, Persistance, Lacunarity, 0.0f, {}, {}, {}, {}};
  float amplitude = 1.0f, frequency = 4.0f;
  // Slot 0 is drawn but never summed.
  for (int k = 1; k < Octaves; ++k) {
    t.C.push_back(float(draws[std::size_t(k)].first));
    t.D.push_back(float(draws[std::size_t(k)].second));
    t.Amplitude.push_back(amplitude);
    t.Frequency.push_back(frequency);
    t.Total += amplitude;
    amplitude *= Persistance;
    frequency *= Lacunarity;
  }
  // Padding, so that the batch loop below runs a fixed length; padded slots are never summed.
  for (std::size_t k = t.C.size(); k < 4; ++k) {
    t.C.push_back(0.0f);
    t.D.push_back(0.0f);
    t.Frequency.push_back(0.0f);
  }
  return t;
}

EarthTerrain::NoiseValues EarthTerrain::SampleNoise(double x, double z) {
  // One batch of three fields by four octaves covers the usual settings; more octaves sum one by one.
  constexpr int MaxSummed = 4;
  if (!CacheDraws || Octaves - 1 > MaxSummed) return SampleNoiseOneByOne(x, z);
  const OctaveTable& t = Octave();
  const int n = int(t.Amplitude.size());  // the summed octaves (C, D and Frequency are padded)
  if (n <= 0) return SampleNoiseOneByOne(x, z);
  const float a = float(x) / 32.0f;
  const float b = float(z) / 32.0f;
  // The three fields' inputs side by side: continentalness, erosion, peaks and valleys.
  alignas(16) float xs[3 * MaxSummed], ys[3 * MaxSummed], noise[3 * MaxSummed];
  for (int k = 0; k < MaxSummed; ++k) {
    const float u = a + (a + t.C[std::size_t(k)]) / 32.0f;
    const float v = b + (t.D[std::size_t(k)] - b) / 32.0f;
    const float fu = t.Frequency[std::size_t(k)] * u, fv = t.Frequency[std::size_t(k)] * v;
    xs[k] = fu / 500.0f;
    ys[k] = fv / 500.0f;
    xs[MaxSummed + k] = fu / 60.0f;
    ys[MaxSummed + k] = fv / 60.0f;
    xs[2 * MaxSummed + k] = fu / 40.0f;
    ys[2 * MaxSummed + k] = fv / 40.0f;
  }
  PerlinNoise::NoiseBatch<3 * MaxSummed>(xs, ys, noise);
  float sumC = 0.0f, sumE = 0.0f, sumP = 0.0f;
  for (int k = 0; k < n; ++k) {
    const float amplitude = t.Amplitude[std::size_t(k)];
    sumC += amplitude * noise[k];
    sumE += amplitude * noise[MaxSummed + k];
    sumP += amplitude * noise[2 * MaxSummed + k];
  }
  if (t.Total == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {sumC / t.Total, sumE / t.Total, sumP / t.Total};
}

EarthTerrain::NoiseValues EarthTerrain::SampleNoiseOneByOne(double x, double z) {
  const std::vector<std::pair<int, int>>& draws = Draws();
  OctaveOffsets.resize(std::size_t(std::max(0, Octaves)));
  const float a = float(x) / 32.0f;
  const float b = float(z) / 32.0f;
  for (int k = 0; k < Octaves; ++k) {
    const auto [c, d] = draws[std::size_t(k)];
    OctaveOffsets[std::size_t(k)] = {(a + float(c)) / 32.0f, (float(d) - b) / 32.0f};
  }
  float amplitude = 1.0f, frequency = 4.0f;
  float sumC = 0.0f, sumE = 0.0f, sumP = 0.0f, total = 0.0f;
  // Slot 0 is drawn but never summed.
  for (int k = 1; k < Octaves; ++k) {
    const float u = a + OctaveOffsets[std::size_t(k)].x;
    const float v = b + OctaveOffsets[std::size_t(k)].y;
    sumC += amplitude * PerlinNoise::Noise(frequency * u / 500.0f, frequency * v / 500.0f);
    sumE += amplitude * PerlinNoise::Noise(frequency * u / 60.0f, frequency * v / 60.0f);
    sumP += amplitude * PerlinNoise::Noise(frequency * u / 40.0f, frequency * v / 40.0f);
    total += amplitude;
    amplitude *= Persistance;
    frequency *= Lacunarity;
  }
  if (total == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {sumC / total, sumE / total, sumP / total};
}

void EarthTerrain::GetHeightAndMoisture(double x, double z, float& altitude, float& moisture) {
  moisture = 0.4f;
  altitude = 0.0f;
  altitude = float(ShapeHeight(SampleNoise(x, z))) / maxHeight;
}

void EarthTerrain::GetChunkHeightsAndMoisture(double x0, double z0, float* altitude, float* moisture) {
  if (!CacheDraws) {
    TerrainGeneratorBase::GetChunkHeightsAndMoisture(x0, z0, altitude, moisture);
    return;
  }
  constexpr int Side = 16, Columns = Side * Side;
  const OctaveTable& t = Octave();
  const int n = int(t.Amplitude.size());
  // The same arithmetic as SampleNoise, column by column, in the same octave order.
  alignas(16) float sums[3][Columns] = {};
  alignas(16) float noise[Columns];
  for (int k = 0; k < n; ++k) {
    const float c = t.C[std::size_t(k)], d = t.D[std::size_t(k)], frequency = t.Frequency[std::size_t(k)];
    alignas(16) float xs[3][Side], zs[3][Side];
    for (int i = 0; i < Side; ++i) {
      const float a = float(x0 + i) / 32.0f, b = float(z0 + i) / 32.0f;
      const float fu = frequency * (a + (a + c) / 32.0f), fv = frequency * (b + (d - b) / 32.0f);
      for (int f = 0; f < 3; ++f) {
        xs[f][i] = fu / FieldScale[f];
        zs[f][i] = fv / FieldScale[f];
      }
    }
    const float amplitude = t.Amplitude[std::size_t(k)];
    for (int f = 0; f < 3; ++f) {
      PerlinNoise::NoiseGrid<Side>(xs[f], zs[f], Side, noise);
      for (int i = 0; i < Columns; ++i) sums[f][i] += amplitude * noise[i];
    }
  }
  for (auto& field : sums) {
    if (t.Total == 0.0f) {
      std::fill(std::begin(field), std::end(field), 0.0f);
      continue;
    }
    for (float& sum : field) sum /= t.Total;
  }
  alignas(16) int heights[Columns];
  ShapeHeights(sums[0], sums[1], sums[2], heights, Columns);
  for (int i = 0; i < Columns; ++i) {
    altitude[i] = float(heights[i]) / maxHeight;
    moisture[i] = 0.4f;
  }
}

int EarthTerrain::ShapeHeight(const NoiseValues& n) const {
  const float cont = n.Continentalness, ero = n.Erosion;
  int h = int(Continentalness.Evaluate(cont));
  if (ErosionFrom < cont && cont < ErosionTo)
    h += int(Erosion.Evaluate(ero) * MergeTerrain.Evaluate(std::clamp((cont - ErosionFrom) / ErosionSpan, 0.0f, 1.0f)));
  if (PeaksFrom < ero && ero < PeaksTo)
    h += int(PeaksAndValleys.Evaluate(n.PeaksAndValleys) *
             MergeTerrain.Evaluate(std::clamp((ero - PeaksFrom) / PeaksSpan, 0.0f, 1.0f)));
  return h;
}

void EarthTerrain::ShapeHeights(const float* cont, const float* ero, const float* peaks, int* heights,
                                int count) const {
  constexpr int Block = 256;
  // One term of ShapeHeight for a block: curve(input) times MergeTerrain of where blendBy lies
  // in (from, to), 0 outside it (int(0.0f) adds nothing); not worked out when no column takes it.
  const auto term = [&](const Curve& curve, const float* input, const float* blendBy, float from, float to,
                        float span, int m, float* out) {
    alignas(16) int with[Block];
    alignas(16) float blend[Block], merge[Block];
    int any = 0;
    for (int i = 0; i < m; ++i) {
      with[i] = int(from < blendBy[i]) & int(blendBy[i] < to);  // both comparisons, no branch
      any |= with[i];
      blend[i] = std::clamp((blendBy[i] - from) / span, 0.0f, 1.0f);
    }
    if (!any) {
      std::fill(out, out + m, 0.0f);
      return;
    }
    curve.EvaluateBatch(input, out, m);
    MergeTerrain.EvaluateBatch(blend, merge, m);
    for (int i = 0; i < m; ++i) out[i] *= merge[i];
    for (int i = 0; i < m; ++i) out[i] = with[i] ? out[i] : 0.0f;
  };
  for (int start = 0; start < count; start += Block) {
    const int m = std::min(Block, count - start);
    const float *c = cont + start, *e = ero + start;
    alignas(16) float base[Block], erosionTerm[Block], peaksTerm[Block];
    Continentalness.EvaluateBatch(c, base, m);
    term(Erosion, e, c, ErosionFrom, ErosionTo, ErosionSpan, m, erosionTerm);
    term(PeaksAndValleys, peaks + start, e, PeaksFrom, PeaksTo, PeaksSpan, m, peaksTerm);
    for (int i = 0; i < m; ++i) heights[start + i] = int(base[i]) + int(erosionTerm[i]) + int(peaksTerm[i]);
  }
}

namespace {

// What every column of one chunk is painted with.
struct ChunkPaint {
  GenerationContext& Env;
  const WorldDefinition* World;
  const BlockTypeList& Types;
  Chunk::VoxelArray& Voxels;
  Voxel WaterCell;
  int WaterLine;     // the water level, -1 for a dry world
  int BedrockLimit;  // the highest voxel index of the bedrock layer, -1 when the chunk has none
  int Bottom;        // world y of the chunk's lowest layer
  double BottomY;
  int ShoreVoxel;  // -1 when shores are not painted
  int BedrockVoxel;
  bool AboveSurface = false;
};

// One column, painted from the top down; each step goes on from where the last one stopped.
struct Column {
  double X, Z;
  int Ground;
  const BiomeDefinition& Biome;
  int Y = 0;  // world y of voxel O
  int O = 0;  // the voxel index the next step starts at
  bool Water = false;
  int LowestHole = -1;
};

// A plant on the cell above O: asked of the world when that cell lies in the next chunk up.
void Plant(ChunkPaint& p, const Column& c, int plant, bool keepOpaque) {
  if (c.O >= TopLayerStart) {
    p.Env.RequestVegetation({c.X, double(c.Y + 1), c.Z}, plant);
  } else if (!keepOpaque || p.Voxels[std::size_t(c.O + Layer)].Opacity <= 14) {
    p.Voxels[std::size_t(c.O + Layer)] = Block(p.Types, plant);
    ++p.Env.CreatedVegetation;
  }
}

// Water from the column's top down to the ground, with a water plant on the ground.
void PaintWater(ChunkPaint& p, Column& c, int top) {
  const bool fromWaterLine = c.Y == top;
  while (c.Y > c.Ground && c.O >= 0) {
    p.Voxels[std::size_t(c.O)] = p.WaterCell;
    --c.Y;
    c.O -= Layer;
  }
  c.Water = true;
  if (fromWaterLine) p.AboveSurface = true;
  const BiomeDefinition& biome = c.Biome;
  if (p.Env.VegetationEnabled && biome.underwaterVegetationDensity > 0.0f && !biome.underwaterVegetation.empty() &&
      c.Y == c.Ground && c.O >= 0) {
    const float r = p.Env.GetRandom(Vector3d{c.X, double(c.Y), c.Z});
    if (r < biome.underwaterVegetationDensity)
      Plant(p, c, GenerationContext::Pick(biome.underwaterVegetation, r / biome.underwaterVegetationDensity), true);
  }
}

// The ground's top cell: shore at the water line, else the biome's top with a tree or a plant.
void PaintSurface(ChunkPaint& p, Column& c) {
  Voxel& surface = p.Voxels[std::size_t(c.O)];
  if (!surface.IsEmpty()) {
    p.AboveSurface = true;  // a cave hole or an earlier block: keep it, fill below
    return;
  }
  const BiomeDefinition& biome = c.Biome;
  if (p.WaterLine == c.Y && p.ShoreVoxel >= 0) {
    surface = Block(p.Types, p.ShoreVoxel);
  } else {
    surface = Block(p.Types, biome.voxelTop);
    if (c.Y > p.WaterLine) {
      const float r = p.Env.GetRandom(Vector3d{c.X, double(c.Y), c.Z});
      if (biome.treeDensity > 0.0f && r < biome.treeDensity && !biome.trees.empty()) {
        p.Env.RequestTree({c.X, double(c.Y), c.Z}, GenerationContext::Pick(biome.trees, r / biome.treeDensity));
      } else if (biome.vegetationDensity > 0.0f && r < biome.vegetationDensity && !biome.vegetation.empty()) {
        const int plant = GenerationContext::Pick(biome.vegetation, r / biome.vegetationDensity);
        if (c.O >= TopLayerStart || p.Env.VegetationEnabled) Plant(p, c, plant, false);
      }
    }
  }
  c.O -= Layer;
  p.AboveSurface = true;
}

// Dirt below the surface down to the bedrock; open cave holes stay (flooded under water) and
// the lowest one is remembered for a plant.
void PaintDirtAndHoles(ChunkPaint& p, Column& c) {
  auto layerY = [&](int o) { return p.Bottom + o / Layer; };
  while (c.O > p.BedrockLimit && p.Voxels[std::size_t(c.O)].IsHole() && layerY(c.O) <= p.WaterLine) {
    if (c.Water) p.Voxels[std::size_t(c.O)] = p.WaterCell;
    c.LowestHole = c.O;
    c.O -= Layer;
  }
  while (c.O > p.BedrockLimit) {
    Voxel& v = p.Voxels[std::size_t(c.O)];
    if (v.IsEmpty()) {
      v = Block(p.Types, c.Biome.voxelDirt, 15);
    } else if (v.IsHole()) {
      if (c.Water && layerY(c.O) <= p.WaterLine) v = p.WaterCell;
      c.LowestHole = c.O;
    }
    c.O -= Layer;
  }
}

void PaintBedrock(ChunkPaint& p, const Column& c) {
  if (p.BedrockLimit >= 0 && c.O >= 0) p.Voxels[std::size_t(c.O)] = Block(p.Types, p.BedrockVoxel);
}

// A plant on the floor of the lowest cave hole, where the sky reaches it.
void PlantInCave(ChunkPaint& p, const Column& c) {
  const int hole = c.LowestHole;
  const BiomeDefinition& biome = c.Biome;
  if (hole < Layer || !(biome.vegetationDensity > 0.0f) || p.Voxels[std::size_t(hole - Layer)].Opacity != 15) return;
  if (!OpenToTheSky(p.Voxels, hole, {int(c.X), p.Bottom + hole / Layer, int(c.Z)}, c.Ground,
                    p.World ? &p.World->Caves : nullptr))
    return;
  const double holeY = p.BottomY + hole / Layer;
  const float r = p.Env.GetRandom(Vector3d{c.X, holeY, c.Z});
  if (r < biome.vegetationDensity && !biome.vegetation.empty())
    p.Env.RequestVegetation({c.X, holeY, c.Z}, GenerationContext::Pick(biome.vegetation, r / biome.vegetationDensity));
}

}  // namespace

bool EarthTerrain::PaintChunk(Chunk& chunk) {
  const Vector3d center = chunk.Position();
  const double cx = center.x, cy = center.y, cz = center.z;
  const double bottom = cy - HalfChunk;
  if (cy + HalfChunk < minHeight) {
    chunk.AboveSurface = false;
    return false;
  }
  if (!env || !env->Types || waterVoxel < 0) return false;
  const BlockTypeList& types = *env->Types;
  ++generation;
  if (heightChunkData.size() != std::size_t(Layer)) heightChunkData.assign(Layer, HeightMapInfo{});
  env->FillHeightMap(cx - HalfChunk, cz - HalfChunk, heightChunkData.data());
  if (env->BiomeGeneration.size() < (world ? world->biomes.size() : 0))
    env->BiomeGeneration.assign(world->biomes.size(), 0);
  env->RestartSequence(chunk.Coord());

  const int bedrockLimit = (bedrockVoxel >= 0 && cy < double(minHeight) + HalfChunk)
                               ? int(double(minHeight) - bottom + 1.0) * Layer - 1
                               : -1;
  Voxel waterCell = Block(types, waterVoxel, 2);
  waterCell.WaterLevel = types[waterVoxel].WaterHeight;
  const int waterLine = env->waterLevel < 1 ? -1 : env->waterLevel;
  ChunkPaint paint{*env,        world,       types,  chunk.Voxels(), waterCell, waterLine,
                   bedrockLimit, int(bottom), bottom, paintShore ? shoreVoxel : -1, bedrockVoxel};
  bool anyContent = false;
  for (int i = 0; i < Layer; ++i) {
    const int g = heightChunkData[std::size_t(i)].groundLevel;
    const int top = std::max(paint.WaterLine, g);
    if (paint.Bottom > top) {
      paint.AboveSurface = true;
      continue;
    }
    int biomeIndex = heightChunkData[std::size_t(i)].biome;
    if (biomeIndex < 0 && world) biomeIndex = world->defaultBiome;
    if (!world || biomeIndex < 0 || biomeIndex >= int(world->biomes.size())) continue;

    Column column{cx - HalfChunk + (i % Chunk::Size), cz - HalfChunk + (i / Chunk::Size), g,
                  world->biomes[std::size_t(biomeIndex)]};
    column.Y = paint.Bottom + std::min(top - paint.Bottom, Chunk::Size - 1);
    column.O = i + (column.Y - paint.Bottom) * Layer;
    if (column.Y > g) PaintWater(paint, column, top);
    else if (column.Y == g) PaintSurface(paint, column);
    // else: the ground lies above this chunk; the whole column is filled below.
    env->BiomeGeneration[std::size_t(biomeIndex)] = generation;
    PaintDirtAndHoles(paint, column);
    PaintBedrock(paint, column);
    PlantInCave(paint, column);
    anyContent = true;
  }
  if (AddOre && world) PlaceOres(chunk);
  chunk.AboveSurface = paint.AboveSurface;
  if (anyContent) chunk.HasContent = true;
  return anyContent;
}

// Ore veins of the first matching record of every biome the chunk's columns used.
void EarthTerrain::PlaceOres(Chunk& chunk) {
  const Vector3d center = chunk.Position();
  const float r = env->GetRandom(center);
  for (std::size_t b = 0; b < world->biomes.size(); ++b) {
    if (env->BiomeGeneration[b] != generation) continue;
    for (const OreRecord& ore : world->biomes[b].ores) {
      if (ore.ore < 0 || r < ore.probabilityMin || r > ore.probabilityMax) continue;
      const int veins = ore.veinsCountMin + int(env->GetRandom() * float(ore.veinsCountMax - ore.veinsCountMin + 1));
      for (int l = 0; l < veins; ++l) {
        const Vector3 rv = env->GetRandomVector({center.x + l, center.y, center.z});
        const int px = int(rv.x), py = int(rv.y), pz = int(rv.z);
        const Vector3d veinPos = GenerationContext::GetVoxelPosition(center, px, py, pz);
        const int e = Chunk::Index(px, py, pz);
        const int size = ore.veinMinSize + e % (ore.veinMaxSize - ore.veinMinSize + 1);
        SpawnOre(chunk, ore, veinPos, px, py, pz, size, ore.depthMin, ore.depthMax);
      }
      break;
    }
  }
}

void EarthTerrain::SpawnOre(Chunk& chunk, const OreRecord& oreDefinition, Vector3d veinPos, int px, int py, int pz,
                            int veinSize, int minDepth, int maxDepth) {
  const int column = Chunk::Index(px, 0, pz);
  int o = column + py * Layer;
  const int ground = heightChunkData.size() == std::size_t(Layer) ? heightChunkData[std::size_t(column)].groundLevel : 0;
  auto& voxels = chunk.Voxels();
  for (int n = 0; n < veinSize && o >= 0 && o < Chunk::Volume; ++n) {
    const int depth = int(double(ground) - veinPos.y);
    if (depth < minDepth || depth > maxDepth) break;
    if (voxels[std::size_t(o)].Opacity == 15) voxels[std::size_t(o)] = Block(*env->Types, oreDefinition.ore, 15);
    const Vector3d before = veinPos;
    switch (int(env->GetRandom(veinPos) * 5.0f)) {
      case 0: o -= Layer; veinPos.y -= 1; break;
      case 1: o += 1; veinPos.x += 1; break;
      case 2: o -= Chunk::Size; veinPos.z -= 1; break;
      case 3: o -= 1; veinPos.x -= 1; break;
      default: o += Chunk::Size; veinPos.z += 1; break;
    }
    if (veinPos == before) {
      o -= Layer;
      veinPos.y -= 1;
    }
  }
}

}  // namespace Stonemere
