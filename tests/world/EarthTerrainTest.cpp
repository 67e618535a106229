/*
 * Checks terrain generation from its random draws and noise up to painted chunks. Seeded draws
 * offset the noise, the noise is shaped into a ground height per column, and PaintChunk fills a
 * chunk from those heights, leaving plants and trees that it does not set itself as requests in
 * the world's generation context. Faster paths such as cached draws, batches, grids and
 * whole-chunk queries are compared bit for bit with slower ones. Painting tests mostly use a flat
 * terrain, bound to the world by the fixture's Use before any chunk is painted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/ContentFolder.h"
#include "platform/math/KnuthRandom.h"
#include "platform/math/PerlinNoise.h"
#include "platform/voxel/Chunk.h"
#include "platform/voxel/GenerationContext.h"
#include "platform/voxel/VoxelWorld.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {
namespace {

TEST(KnuthRandom, ReproducesTheRuntimeLibraryDraws) {
  // The first raw values of seeds 0 and 1 in the runtime libraries that ship this generator.
  EXPECT_EQ(KnuthRandom(0).NextRaw(), 1559595546);
  EXPECT_EQ(KnuthRandom(1).NextRaw(), 534011718);
  // The raw value is scaled to the range and cut to a whole number before the minimum is added.
  // For seed 1, 534011718 / 2147483647 * 200000 is about 49733.7, giving 49733 - 100000 = -50267;
  // cutting after the addition would give -50266.
  KnuthRandom zero(0), one(1);
  EXPECT_EQ(zero.Next(-100000, 100000), 45248);
  EXPECT_EQ(one.Next(-100000, 100000), -50267);
  // Negative seeds use their absolute value; the most negative seed is allowed.
  KnuthRandom minus(-1), plus(1), lowest(INT32_MIN);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(minus.NextRaw(), plus.NextRaw());
    // The most negative seed has no positive int counterpart to compare with, so only the range of
    // its draws is checked.
    const int v = lowest.Next(-100000, 100000);
    EXPECT_GE(v, -100000);
    EXPECT_LT(v, 100000);
  }
  // An empty range returns its minimum.
  EXPECT_EQ(KnuthRandom(7).Next(5, 5), 5);
}

// A terrain whose ground stands at a fixed height: every curve is flat.
EarthTerrain FlatTerrain(int height, int water, int shore, int bedrock) {
  EarthTerrain t;
  // A curve with one key returns the same value for any noise, so the seed has no effect on the
  // height. Erosion and peaks add nothing, which leaves this value as the ground level.
  t.Continentalness = Curve({{0.0f, float(height)}});
  t.Erosion = Curve({{0.0f, 0.0f}});
  t.PeaksAndValleys = Curve({{0.0f, 0.0f}});
  t.MergeTerrain = Curve({{0.0f, 1.0f}});
  t.waterVoxel = water;
  t.shoreVoxel = shore;
  t.bedrockVoxel = bedrock;
  t.maxHeight = 64.0f;
  // This is also the floor of the world: bedrock is laid at y -30 and nothing below it.
  t.minHeight = -30.0f;
  t.Octaves = 3;
  return t;
}

// Gives each test a world with its block types loaded and their indices looked up by name. Use has
// to come before PaintChunk, since it supplies the water level and the biome and connects the
// terrain to the world.
class TerrainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(world.BlockTypes().LoadText(R"({"Blocks": [
      {"Name": "Grass"}, {"Name": "Dirt"}, {"Name": "Sand"}, {"Name": "Bedrock", "IsBedrock": true},
      {"Name": "Water", "Render": "Water", "Opacity": 2, "WaterHeight": 15}, {"Name": "Flower", "Render": "Cross"},
      {"Name": "Coal", "Opacity": 15}, {"Name": "Log"}, {"Name": "Leaves", "Opacity": 4}
    ]})", "blocks", error)) << error;
    grass = Type("Grass"), dirt = Type("Dirt"), sand = Type("Sand"), bedrock = Type("Bedrock"), water = Type("Water");
    flower = Type("Flower"), coal = Type("Coal");
  }
  int Type(const char* name) { return world.BlockTypes().Find(name); }
  // biomeExtra is pasted inside the Meadow object, so it must start with a comma when it is not
  // empty. Caves are switched off, so the holes in a chunk are just those a test puts there.
  void Use(EarthTerrain& terrain, int waterLevel, const char* biomeExtra = "") {
    WorldDefinition def;
    std::string error;
    const std::string text = std::string(R"({"WaterLevel": )") + std::to_string(waterLevel) +
                             R"(, "Caves": {"Enabled": false}, "Trees": [{"Name": "T", "TrunkHeight": 3, "CanopyRadius": 1}],
       "DefaultBiome": "Meadow", "Biomes": [{"Name": "Meadow", "Top": "Grass", "Dirt": "Dirt")" + biomeExtra + "}]}";
    ASSERT_TRUE(def.LoadText(text, "world", world.BlockTypes(), error)) << error;
    world.Configure(def);
    world.SetTerrainGenerator(&terrain);
  }
  // Turns a world height into the chunk's local one: in chunk y -2, whose origin is -32, world y
  // -30 is local 2.
  int At(const Chunk& c, int x, int worldY, int z) { return c.At(x, worldY - c.Origin().y, z).Type; }

  VoxelWorld world;
  int grass = 0, dirt = 0, sand = 0, bedrock = 0, water = 0, flower = 0, coal = 0;
};

TEST_F(TerrainFixture, TwoOctavesSumExactlySlotOneAtFrequencyFour) {
  EarthTerrain t = FlatTerrain(0, water, -1, -1);
  t.Octaves = 2;
  t.Seed = 99;
  Use(t, 0);
  KnuthRandom r(99);
  // The first pair takes no part in the expected value, but it must be drawn to bring the
  // generator to the second pair.
  const int c0 = r.Next(-100000, 100000), d0 = r.Next(-100000, 100000);
  const int c1 = r.Next(-100000, 100000), d1 = r.Next(-100000, 100000);
  (void)c0;
  (void)d0;
  const double x = 1234.0, z = -567.0;
  const float a = float(x) / 32.0f, b = float(z) / 32.0f;
  // The axes are treated differently: x is added to its offset, while z is subtracted from its
  // own.
  const float u = a + (a + float(c1)) / 32.0f, v = b + (float(d1) - b) / 32.0f;
  // Both octaves together must equal one noise sample at frequency 4. The three values share u and
  // v and differ only in their divisors 500, 60 and 40.
  const EarthTerrain::NoiseValues n = t.SampleNoise(x, z);
  EXPECT_FLOAT_EQ(n.Continentalness, PerlinNoise::Noise(4.0f * u / 500.0f, 4.0f * v / 500.0f));
  EXPECT_FLOAT_EQ(n.Erosion, PerlinNoise::Noise(4.0f * u / 60.0f, 4.0f * v / 60.0f));
  EXPECT_FLOAT_EQ(n.PeaksAndValleys, PerlinNoise::Noise(4.0f * u / 40.0f, 4.0f * v / 40.0f));
}

TEST_F(TerrainFixture, ShapingTermsStopExactlyAtTheirThresholds) {
  EarthTerrain t = FlatTerrain(10, water, -1, -1);
  t.Erosion = Curve({{0.0f, 100.0f}});
  t.PeaksAndValleys = Curve({{0.0f, 1000.0f}});
  // The ground starts at 10. Erosion adds 100 for a Cont of 0.51 or 0.6 but not at 0.5096074 or
  // 0.9; peaks add 1000 for an Ero of 0.5 but not at 0.4104085 or 0.6255807. With 0.6 and 0.5 both
  // apply: 10 + 100 + 1000 = 1110.
  const struct {
    float Cont, Ero;
    int Height;
  } cases[] = {
      {0.5096074f, 0.3f, 10},   {0.9f, 0.3f, 10},        {0.6f, 0.3f, 110},      {0.51f, 0.3f, 110},
      {0.3f, 0.4104085f, 10},   {0.3f, 0.6255807f, 10},  {0.3f, 0.5f, 1010},     {0.6f, 0.5f, 1110},
  };
  for (const auto& c : cases) EXPECT_EQ(t.ShapeHeight({c.Cont, c.Ero, 0.5f}), c.Height) << c.Cont << " " << c.Ero;
}

TEST_F(TerrainFixture, CachedDrawsGiveTheSameHeightsAsAFreshGeneratorPerQuery) {
  EarthTerrain content;
  std::string error;
  ASSERT_TRUE(WorldContentLoader::Load(world, content, ContentFolder::Path(), error)) << error;
  // Copied after loading, so the two terrains differ in nothing but CacheDraws.
  EarthTerrain fresh = content;
  fresh.CacheDraws = false;
  for (int i = 0; i < 200; ++i) {
    const double x = i * 37.0 - 3000.0, z = i * -53.0 + 1700.0;
    float a1, m1, a2, m2;
    content.GetHeightAndMoisture(x, z, a1, m1);
    fresh.GetHeightAndMoisture(x, z, a2, m2);
    ASSERT_EQ(a1, a2) << x << "," << z;
    EXPECT_EQ(m1, 0.4f);
  }
}

TEST(PerlinNoise, BatchGivesTheSameValuesAsSingleQueries) {
  constexpr int count = 123;  // not a multiple of the vector width
  float xs[count], ys[count], out[count];
  for (int i = 0; i < count; ++i) {
    // Whole numbers, negatives, cell edges and values far from the origin.
    xs[i] = (i % 4 == 0) ? float(i - 60) : float(i) * -13.37f + 0.5f;
    ys[i] = (i % 3 == 0) ? -1.0f / 1024.0f * float(i) : float(i) * 7919.123f - 250000.0f;
  }
  PerlinNoise::NoiseBatch<count>(xs, ys, out);
  // Equality is exact on purpose: even a last-bit difference could move a column's ground level
  // between the batch and the single query.
  for (int i = 0; i < count; ++i) ASSERT_EQ(out[i], PerlinNoise::Noise(xs[i], ys[i])) << xs[i] << "," << ys[i];
}

TEST(PerlinNoise, NoiseIsTheImprovedNoiseFormulaOnThePlane) {
  // Written out the plain way: floor, fade, hash the four corners, gradient from the hash's
  // low three bits, blend; the noise's precomputed tables must give the same bits.
  const auto reference = [](float x, float y) {
    using namespace PerlinDetail;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    // Flooring keeps the fraction in 0 to 1 for negatives too: -1.25 gives cell -2 and fraction
    // 0.75, where truncation would give -0.25.
    x -= float(ix);
    y -= float(iy);
    const auto perm = [](int i) { return int(Permutation[i & 255]); };
    const auto grad = [](int h, float gx, float gy) { return GradX[h & 7] * gx + GradY[h & 7] * gy; };
    // The right-hand corner adds 1 after the mask, so cell 255 asks for 256, which perm wraps to
    // 0.
    const int a = perm(ix & 255) + (iy & 255), b = perm((ix & 255) + 1) + (iy & 255);
    const float u = Fade(x), v = Fade(y);
    const float n = Lerp(v, Lerp(u, grad(perm(a), x, y), grad(perm(b), x - 1, y)),
                         Lerp(u, grad(perm(a + 1), x, y - 1), grad(perm(b + 1), x - 1, y - 1)));
    // Moves the blend from around 0 to around 0.5. At whole-number coordinates the fractions are
    // zero, so the result is exactly 0.5.
    return 0.5f * (n + 1.0f);
  };
  for (int i = 0; i < 4000; ++i) {
    const float x = float(i % 97) * 0.731f - 40.0f + float(i / 97) * 61.3f, y = float(i) * -0.377f + 700.5f;
    ASSERT_EQ(PerlinNoise::Noise(x, y), reference(x, y)) << x << "," << y;
  }
}

TEST(PerlinNoise, GridGivesTheSameValuesAsSingleQueries) {
  constexpr int width = 16, rows = 21;
  float xs[width], ys[rows], out[width * rows];
  for (int i = 0; i < width; ++i) xs[i] = (i % 5 == 0) ? float(i - 8) : float(i) * -13.37f + 0.5f;
  for (int j = 0; j < rows; ++j) ys[j] = (j % 3 == 0) ? -1.0f / 1024.0f * float(j) : float(j) * 7919.123f - 250000.0f;
  // Results are stored row by row, with the value for xs[i] and ys[j] at j * width + i.
  PerlinNoise::NoiseGrid<width>(xs, ys, rows, out);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < width; ++i)
      ASSERT_EQ(out[j * width + i], PerlinNoise::Noise(xs[i], ys[j])) << xs[i] << "," << ys[j];
}

TEST_F(TerrainFixture, ChunkColumnsTogetherMatchColumnByColumnQueries) {
  EarthTerrain content;
  std::string error;
  ASSERT_TRUE(WorldContentLoader::Load(world, content, ContentFolder::Path(), error)) << error;
  // The content's own settings come first, then negative and large seeds, two to nine octaves and
  // a negative persistence, so that the fast path is not proved for one setup only.
  const struct {
    int Seed, Octaves;
    float Persistance, Lacunarity;
  } settings[] = {{content.Seed, content.Octaves, content.Persistance, content.Lacunarity},
                  {-7, 2, 0.5f, 2.0f}, {55, 3, 0.6f, 1.9f}, {123456, 9, 0.45f, 2.3f}, {3, 3, -1.0f, 2.0f}};
  for (const auto& s : settings) {
    EarthTerrain fast = content;
    fast.Seed = s.Seed, fast.Octaves = s.Octaves, fast.Persistance = s.Persistance, fast.Lacunarity = s.Lacunarity;
    // Reads columns through the same terrain, so both layers are compared: raw heights from the
    // generator, and ground level and biome from the context.
    GenerationContext context;
    context.World = &world.Definition();
    context.Generator = &fast;
    for (int c = 0; c < 40; ++c) {
      // Chunk corners on both sides of the origin, near it and far out.
      const double x0 = 16.0 * ((c * 37) % 61 - 30) + (c % 4 == 0 ? 160000.0 : 0.0);
      const double z0 = 16.0 * ((c * 53) % 47 - 23) - (c % 5 == 0 ? 96000.0 : 0.0);
      float altitude[256], moisture[256];
      fast.GetChunkHeightsAndMoisture(x0, z0, altitude, moisture);
      HeightMapInfo columns[256];
      context.ChunkColumnInfo(x0, z0, columns);
      for (int i = 0; i < 256; ++i) {
        // x runs fastest in the arrays: i = 37 is the column 5 along x and 2 along z from the
        // chunk's corner.
        const double x = x0 + (i & 15), z = z0 + (i >> 4);
        float a, m;
        fast.GetHeightAndMoisture(x, z, a, m);
        ASSERT_EQ(altitude[i], a) << s.Seed << " " << x << "," << z;
        ASSERT_EQ(moisture[i], m);
        const HeightMapInfo one = context.ColumnInfo(x, z);
        ASSERT_EQ(columns[i].groundLevel, one.groundLevel) << x << "," << z;
        ASSERT_EQ(columns[i].biome, one.biome) << x << "," << z;
        ASSERT_EQ(columns[i].moisture, one.moisture);
      }
    }
  }
}

TEST_F(TerrainFixture, SummedNoiseMatchesTheOctaveByOctaveSums) {
  EarthTerrain content;
  std::string error;
  ASSERT_TRUE(WorldContentLoader::Load(world, content, ContentFolder::Path(), error)) << error;
  const struct {
    int Seed, Octaves;
    float Persistance, Lacunarity;
  } settings[] = {{content.Seed, content.Octaves, content.Persistance, content.Lacunarity},
                  {-7, 2, 0.5f, 2.0f}, {55, 4, 0.6f, 1.9f}, {123456, 9, 0.45f, 2.3f}, {0, 12, 0.5f, 2.0f}};
  for (const auto& s : settings) {
    EarthTerrain fast = content;
    fast.Seed = s.Seed, fast.Octaves = s.Octaves, fast.Persistance = s.Persistance, fast.Lacunarity = s.Lacunarity;
    EarthTerrain reference = fast;
    // The reference is the same terrain without cached draws, so any difference comes from how the
    // octaves are summed.
    reference.CacheDraws = false;
    for (int i = 0; i < 300; ++i) {
      // z cycles through 17 rows while x moves on, which mixes near and far samples of both signs.
      const double x = i * 41.5 - 6000.0, z = (i % 17) * -977.0 + 123.0;
      const EarthTerrain::NoiseValues a = fast.SampleNoise(x, z), b = reference.SampleNoise(x, z);
      ASSERT_EQ(a.Continentalness, b.Continentalness) << s.Seed << " " << x << "," << z;
      ASSERT_EQ(a.Erosion, b.Erosion) << s.Seed << " " << x << "," << z;
      ASSERT_EQ(a.PeaksAndValleys, b.PeaksAndValleys) << s.Seed << " " << x << "," << z;
    }
  }
}

TEST_F(TerrainFixture, ChunkBelowTheFloorStaysEmptyAndNotAboveTheSurface) {
  EarthTerrain t = FlatTerrain(5, water, sand, bedrock);
  Use(t, 3);
  Chunk deep({0, -3, 0});  // cells -48..-33, top -32 < minHeight -30
  // Set beforehand so that the check below shows PaintChunk clearing the flag, not just leaving
  // its default.
  deep.AboveSurface = true;
  EXPECT_FALSE(t.PaintChunk(deep));
  EXPECT_FALSE(deep.AboveSurface);
  for (const Voxel& v : deep.Voxels()) ASSERT_TRUE(v.IsEmpty());
}

TEST_F(TerrainFixture, GroundWaterShoreAndTheZeroWaterLevel) {
  {
    // Ground at 2 with water up to 5 leaves three layers of water, y 3 to 5, and air from 6 up.
    EarthTerrain t = FlatTerrain(2, water, sand, bedrock);
    Use(t, 5);
    Chunk c({0, 0, 0});
    EXPECT_TRUE(t.PaintChunk(c));
    EXPECT_TRUE(c.AboveSurface);
    for (int y = 3; y <= 5; ++y) EXPECT_EQ(At(c, 4, y, 4), water) << y;
    EXPECT_EQ(c.At(4, 5, 4).WaterLevel, 15);
    EXPECT_EQ(c.At(4, 5, 4).Opacity, 2);
    EXPECT_EQ(At(c, 4, 6, 4), Voxel::Empty);
    EXPECT_EQ(At(c, 4, 2, 4), dirt);  // ground under water is dirt, not the surface block
    EXPECT_EQ(At(c, 4, 0, 4), dirt);
  }
  {
    EarthTerrain t = FlatTerrain(5, water, sand, bedrock);
    Use(t, 5);
    Chunk c({0, 0, 0});
    t.PaintChunk(c);
    EXPECT_EQ(At(c, 7, 5, 7), sand);  // the water line gets the shore block
    EXPECT_EQ(At(c, 7, 4, 7), dirt);
  }
  {
    // The ground is level with the water line, which gave sand in the case before; at level 0 it
    // stays grass.
    EarthTerrain t = FlatTerrain(0, water, sand, bedrock);
    Use(t, 0);  // level 0 counts as no water: no water laid and no shore
    Chunk c({0, 0, 0}), below({0, -1, 0});
    t.PaintChunk(c);
    t.PaintChunk(below);
    EXPECT_EQ(At(c, 3, 0, 3), grass);
    for (const Voxel& v : c.Voxels()) EXPECT_NE(v.Type, water);
    for (const Voxel& v : below.Voxels()) EXPECT_NE(v.Type, water);
  }
}

TEST_F(TerrainFixture, SurfaceHoleIsKeptAndDirtFillsAroundDeeperHoles) {
  EarthTerrain t = FlatTerrain(10, water, sand, bedrock);
  Use(t, 3);
  Chunk c({0, 0, 0});
  // Holes are set before painting, because PaintChunk has to fill around them and leave them open.
  c.At(2, 10, 2).Type = Voxel::Hole;
  c.At(2, 7, 2).Type = Voxel::Hole;
  t.PaintChunk(c);
  EXPECT_EQ(At(c, 2, 10, 2), Voxel::Hole);
  // The column's surface cell is a hole, and the next solid cell down is plain dirt: grass does
  // not move down to it.
  EXPECT_EQ(At(c, 2, 9, 2), dirt);
  EXPECT_EQ(At(c, 2, 8, 2), dirt);
  EXPECT_EQ(At(c, 2, 7, 2), Voxel::Hole);
  EXPECT_EQ(At(c, 2, 6, 2), dirt);
  EXPECT_EQ(At(c, 3, 10, 3), grass);
}

TEST_F(TerrainFixture, ACaveFloorGrowsAPlantOnlyWhereTheSkyReachesIt) {
  EarthTerrain t = FlatTerrain(10, water, sand, bedrock);
  Use(t, 3, R"(, "VegetationDensity": 1.0, "Vegetation": [{"Block": "Flower"}])");
  struct Case {
    const char* what;
    Vector3Int chunk;
    int x, z, from, to;  // the column's cave cells, world y from..to
    bool plant;
  };
  // The ground surface is at y 10. Only the first column is open all the way up to it. The last is
  // open to the top of its own chunk at y -1, but cells 0 to 10 above are solid, so an open chunk
  // top alone does not count as sky.
  for (const Case& k : {Case{"a shaft open up to the surface", {0, 0, 0}, 4, 4, 5, 10, true},
                        Case{"a cave under solid ground", {0, 0, 0}, 2, 2, 5, 6, false},
                        Case{"a cave under a one-block roof", {0, 0, 0}, 6, 6, 3, 9, false},
                        Case{"open through the chunk, the ground above it solid", {0, -1, 0}, 8, 8, -12, -1, false}}) {
    SCOPED_TRACE(k.what);
    // Requests pile up in the world's shared context, so those of the previous case have to go
    // first.
    world.Generation().MainContext().Clear();
    Chunk c(k.chunk);
    for (int y = k.from; y <= k.to; ++y) c.At(k.x, y - c.Origin().y, k.z).Type = Voxel::Hole;
    t.PaintChunk(c);
    const auto& plants = world.Generation().MainContext().PlantRequests;
    const bool planted = std::any_of(plants.begin(), plants.end(), [&](const PlantRequest& p) {
      // The plant belongs in the lowest open cell of the column, the one resting on solid ground.
      return p.Position.x == k.x && p.Position.z == k.z && p.Position.y == double(k.from);
    });
    EXPECT_EQ(planted, k.plant);
  }
}

TEST_F(TerrainFixture, BedrockIsOneVoxelAtTheFloorWithNothingBelow) {
  EarthTerrain t = FlatTerrain(10, water, sand, bedrock);
  Use(t, 3);
  // The floor is the chunk's third layer, so its two lowest layers must stay empty.
  Chunk c({0, -2, 0});  // cells -32..-17; the floor is at -30
  t.PaintChunk(c);
  for (int x : {0, 9, 15}) {
    EXPECT_EQ(At(c, x, -30, 5), bedrock);
    EXPECT_EQ(At(c, x, -31, 5), Voxel::Empty);
    EXPECT_EQ(At(c, x, -32, 5), Voxel::Empty);
    EXPECT_EQ(At(c, x, -29, 5), dirt);
  }
}

TEST_F(TerrainFixture, PlantsAndTreesAreRequestedOrSetAndOreOnlyReplacesSolidBlocks) {
  EarthTerrain t = FlatTerrain(15, water, sand, bedrock);
  Use(t, 3,
      R"(, "VegetationDensity": 1.0, "Vegetation": [{"Block": "Flower"}],
          "Ores": [{"Ore": "Coal", "Probability": [0, 1], "Depth": [0, 40], "VeinSize": [5, 5], "VeinsCount": [3, 3]}])");
  Chunk c({0, 0, 0});  // the surface at y 15 is the chunk's top layer: plants above are requested
  t.PaintChunk(c);
  // Density 1 gives each of the 16 * 16 columns a plant. It stands at y 16, in the chunk above, so
  // it can only be requested.
  EXPECT_EQ(world.Generation().MainContext().PlantRequests.size(), 256u);
  EXPECT_EQ(world.Generation().MainContext().PlantRequests[0].Position.y, 16.0);
  int ore = 0;
  for (const Voxel& v : c.Voxels()) {
    ore += v.Type == coal;
    if (v.Type == coal) {
      EXPECT_EQ(v.Opacity, 15);
    }
  }
  EXPECT_GT(ore, 0);
  // Ore depth starts at 0, so a vein may have replaced the surface grass.
  EXPECT_EQ(At(c, 0, 15, 0) == grass || At(c, 0, 15, 0) == coal, true);

  EarthTerrain low = FlatTerrain(5, water, sand, bedrock);
  Use(low, 3, R"(, "VegetationDensity": 1.0, "Vegetation": [{"Block": "Flower"}])");
  Chunk d({0, 0, 0});
  low.PaintChunk(d);
  EXPECT_EQ(At(d, 6, 6, 6), flower);  // inside the chunk the plant is set at once
  // The context was not cleared since the first chunk, so the counter may hold more than this
  // chunk's 256 plants.
  EXPECT_GE(world.Generation().MainContext().CreatedVegetation, 256);

  EarthTerrain forest = FlatTerrain(5, water, sand, bedrock);
  Use(forest, 3, R"(, "TreeDensity": 1.0, "Trees": [{"Tree": "T"}])");
  Chunk e({0, 0, 0});
  world.Generation().MainContext().Clear();
  forest.PaintChunk(e);
  ASSERT_EQ(world.Generation().MainContext().TreeRequests.size(), 256u);
  // A tree is requested at the ground block itself, y 5, while a plant goes one cell above the
  // ground.
  EXPECT_EQ(world.Generation().MainContext().TreeRequests[0].Position.y, 5.0);
}

TEST_F(TerrainFixture, OreVeinsStayWithinTheirDepthBand) {
  // Ground at 15, ore allowed 2 to 4 layers below it: y 10 to 12. A vein walks by voxel index, so
  // a walk that runs off the chunk's z = 0 or z = 15 side goes on one layer lower or higher; those
  // few cells are the only ore outside the band, far fewer than on any layer inside it. Many long
  // veins over many chunks make sure walks reach both edges of the band.
  EarthTerrain t = FlatTerrain(15, water, sand, bedrock);
  Use(t, 3,
      R"(, "Ores": [{"Ore": "Coal", "Probability": [0, 1], "Depth": [2, 4], "VeinSize": [12, 12], "VeinsCount": [60, 60]}])");
  // Counts ore per layer over all 144 chunks. With 60 veins of 12 steps each, at most 144 * 60 *
  // 12 = 103680 cells can turn to coal.
  int perLayer[16] = {};
  for (int cx = 0; cx < 12; ++cx) {
    for (int cz = 0; cz < 12; ++cz) {
      Chunk c({cx, 0, cz});
      t.PaintChunk(c);
      for (int y = 0; y < 16; ++y)
        for (int z = 0; z < 16; ++z)
          for (int x = 0; x < 16; ++x) perLayer[y] += c.At(x, y, z).Type == coal;
    }
  }
  for (int y = 10; y <= 12; ++y) EXPECT_GT(perLayer[y], 1000) << "layer " << y;
  // Example of a step over the side: (4, 10, 0) has index 2564, and 16 less is 2548, which is (4,
  // 9, 15), one layer lower.
  EXPECT_LT(perLayer[9], perLayer[10] / 10) << "one layer deeper than the band";
  // The other side works the same way: (4, 12, 15) has index 3316, and 16 more is 3332, which is
  // (4, 13, 0).
  EXPECT_LT(perLayer[13], perLayer[12] / 10) << "one layer above the band";
  for (int y : {0, 1, 2, 3, 4, 5, 6, 7, 8, 14, 15}) EXPECT_EQ(perLayer[y], 0) << "layer " << y;
}

}  // namespace
}  // namespace Stonemere
