/*
 * Parses the world's JSON into a WorldDefinition, turning block, tree and biome names into indices
 * as it goes. Trees are read before biomes because a biome stores its trees as positions in that
 * list. The helpers report a bad field through JsonFields::Fail, and LoadText turns the resulting
 * JsonFields::Error into a message and a false return. Everything is collected in a local
 * definition that replaces the object only at the end, so a failed load leaves the old settings in
 * place.
 */
#include "platform/voxel/WorldDefinition.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

// The fallback goes through the same lookup, so a default such as "Grass" must exist in the type
// list whenever the field is left out. Any index below FirstContentIndex is refused, and callers
// need no check of their own.
int Block(const BlockTypeList& types, const JsonFields& object, const char* field, const std::string& fallback) {
  const std::string name = object.Get<std::string>(field, fallback);
  const int index = types.Find(name);
  if (index < BlockTypeList::FirstContentIndex) object.Fail(field, "names an unknown block \"" + name + "\"");
  return index;
}

std::vector<WeightedChoice> ReadBlockChoices(const JsonFields& biome, const char* field, const BlockTypeList& types) {
  std::vector<WeightedChoice> out;
  for (std::size_t i = 0; i < biome.Count(field); ++i) {
    const JsonFields e = biome.Item(field, i);
    out.push_back({Block(types, e, "Block", ""), e.Get<float>("Probability", 1.0f)});
  }
  return out;
}

// A simple broadleaf tree: a trunk and a rounded crown of leaves.
TreeModel MakeTree(const std::string& name, int trunk, int leaves, int height, int radius, const BlockTypeList& types) {
  TreeModel tree;
  tree.Name = name;
  ModelTemplate& m = tree.Model;
  m.Name = name;
  // The width is odd so that the trunk has a middle column: radius 2 gives 5 cells, with the trunk
  // at 2.
  m.sizeX = m.sizeZ = 2 * radius + 1;
  // Two layers of crown stand above the trunk, the highest at y = height + 1.
  m.sizeY = height + 2;
  tree.Base = {radius, 0, radius};
  // Keyed by voxel index, so a later put replaces an earlier one and the model gets one cell per
  // voxel, in ascending order.
  std::map<int, TemplateCell> cells;
  auto put = [&](int x, int y, int z, int type) {
    TemplateCell c;
    c.voxelIndex = m.VoxelIndex(x, y, z);
    c.Type = type;
    c.TypeName = types[type].Name;
    cells[c.voxelIndex] = c;
  };
  // The crown starts two layers below the top of the trunk. Height 5 gives leaves at y = 3 to 6,
  // while height 1 starts at 0 and has only three layers.
  for (int y = std::max(0, height - 2); y < height + 2; ++y) {
    const int r = y >= height ? std::max(1, radius - 1) : radius;
    // The extra 1 in the test below fills out the circle. With r = 2 the limit is 5, so only the
    // four corners of the 5 by 5 square drop out; the top layer goes without it, and r = 1 leaves
    // a plus of 5 cells there.
    for (int z = -r; z <= r; ++z)
      for (int x = -r; x <= r; ++x)
        if (x * x + z * z <= r * r + (y == height + 1 ? 0 : 1)) put(radius + x, y, radius + z, leaves);
  }
  // The trunk goes in after the leaves so that it takes over the middle cells of the lower crown.
  for (int y = 0; y < height; ++y) put(radius, y, radius, trunk);
  for (auto& [i, c] : cells) m.Cells.push_back(c);
  return tree;
}

void ReadTrees(const JsonFields& root, const std::filesystem::path& folder, const BlockTypeList& types,
               std::vector<TreeModel>& out) {
  for (std::size_t i = 0; i < root.Count("Trees"); ++i) {
    const JsonFields t = root.Item("Trees", i);
    const std::string name = t.Get<std::string>("Name", "");
    if (name.empty()) t.Fail("Name", "is missing");
    // A tree with a Model is loaded from a file beside the world file, and its trunk and crown
    // fields are not read.
    if (t.Has("Model")) {
      TreeModel tree;
      tree.Name = name;
      std::string error;
      if (!ModelTemplate::LoadVoxFile(folder / t.Need<std::string>("Model"), types, false, "Log", tree.Model, error))
        t.Fail("Model", error);
      // The middle column of the lowest layer; for an even size it is the upper of the two middle
      // cells, so size 4 gives 2.
      tree.Base = {tree.Model.sizeX / 2, 0, tree.Model.sizeZ / 2};
      out.push_back(std::move(tree));
      continue;
    }
    // The last two arguments are the limits, which keep a built tree within 17 cells across and 42
    // high.
    const int height = t.Get<int>("TrunkHeight", 5, 1, 40), radius = t.Get<int>("CanopyRadius", 2, 1, 8);
    out.push_back(MakeTree(name, Block(types, t, "Trunk", "Log"), Block(types, t, "Leaves", "Leaves"), height, radius, types));
  }
}

// The first tree of that name wins when names repeat. Nothing is returned after Fail, so this
// relies on Fail throwing.
int TreeIndex(const std::vector<TreeModel>& trees, const JsonFields& entry) {
  const std::string name = entry.Get<std::string>("Tree", "");
  for (std::size_t i = 0; i < trees.size(); ++i)
    if (trees[i].Name == name) return int(i);
  entry.Fail("Tree", "names an unknown tree \"" + name + "\"");
}

BiomeDefinition ReadBiome(const JsonFields& b, const BlockTypeList& types, const std::vector<TreeModel>& trees) {
  BiomeDefinition biome;
  biome.Name = b.Get<std::string>("Name", "");
  if (biome.Name.empty()) b.Fail("Name", "is missing");
  b.Range("Altitude", biome.AltitudeMin, biome.AltitudeMax);
  b.Range("Moisture", biome.MoistureMin, biome.MoistureMax);
  biome.voxelTop = Block(types, b, "Top", "Grass");
  biome.voxelDirt = Block(types, b, "Dirt", "Dirt");
  biome.treeDensity = b.Get<float>("TreeDensity", 0.0f);
  for (std::size_t i = 0; i < b.Count("Trees"); ++i) {
    const JsonFields e = b.Item("Trees", i);
    // Holds a position in the world's tree list, so reordering that list after loading would give
    // biomes the wrong trees.
    biome.trees.push_back({TreeIndex(trees, e), e.Get<float>("Probability", 1.0f)});
  }
  biome.vegetationDensity = b.Get<float>("VegetationDensity", 0.0f);
  biome.vegetation = ReadBlockChoices(b, "Vegetation", types);
  biome.underwaterVegetationDensity = b.Get<float>("UnderwaterVegetationDensity", 0.0f);
  biome.underwaterVegetation = ReadBlockChoices(b, "UnderwaterVegetation", types);
  for (std::size_t i = 0; i < b.Count("Ores"); ++i) {
    const JsonFields o = b.Item("Ores", i);
    OreRecord ore;
    ore.ore = Block(types, o, "Ore", "");
    o.Range("Probability", ore.probabilityMin, ore.probabilityMax);
    o.Range("Depth", ore.depthMin, ore.depthMax);
    o.Range("VeinSize", ore.veinMinSize, ore.veinMaxSize);
    o.Range("VeinsCount", ore.veinsCountMin, ore.veinsCountMax);
    biome.ores.push_back(ore);
  }
  return biome;
}

}  // namespace

bool WorldDefinition::LoadFile(const std::filesystem::path& file, const BlockTypeList& types, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    // LoadText is not reached on this path, so the file name is added to the message here.
    error = file.string() + ": " + error;
    return false;
  }
  return LoadText(text, file.string(), types, error);
}

// fileName serves for messages and also as the place tree models are looked up from. A bare name
// without a folder makes their paths relative to the working directory.
bool WorldDefinition::LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types,
                               std::string& error) {
  WorldDefinition d;
  try {
    const Json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    // Many fallbacks below repeat the header's initial values, so a changed default must be
    // changed in both places. Where the fallback is the member itself, as with WaterColor, the
    // header alone decides.
    d.WaterLevel = root.Get<int>("WaterLevel", 0);
    d.Seed = root.Get<int>("Seed", 0);
    d.VegetationEnabled = root.Get<bool>("VegetationEnabled", true);
    d.TreesEnabled = root.Get<bool>("TreesEnabled", true);
    d.BiomeNoiseScale = root.Get<float>("BiomeNoiseScale", 300.0f);
    const JsonFields streaming = root.Object("Streaming");
    d.ViewDistance = streaming.Get<int>("ViewDistance", 8, 1, 32);
    d.FrameBudgetMs = streaming.Get<float>("FrameBudgetMs", 4.0f);
    d.MaxJobsInFlight = streaming.Get<int>("MaxJobsInFlight", 512);
    if (d.MaxJobsInFlight < 1) streaming.Fail("MaxJobsInFlight", "must be at least 1");
    d.WorkerThreads = streaming.Get<int>("WorkerThreads", 0);
    d.InitialRadius = streaming.Get<int>("InitialRadius", 2);
    d.SpareChunkStorage = streaming.Get<int>("SpareChunkStorage", 512);
    // Zero is allowed and keeps no spare blocks; the default of 512 at 32 KB each comes to 16 MB.
    if (d.SpareChunkStorage < 0) streaming.Fail("SpareChunkStorage", "must not be negative");
    d.OriginShiftDistance = root.Object("Origin").Get<double>("ShiftDistance", 1024.0);
    const JsonFields fog = root.Object("Fog");
    d.FogFallOff = fog.Get<float>("FallOff", 0.2f);
    d.UnderwaterFogColor = fog.Get("UnderwaterColor", d.UnderwaterFogColor);
    d.WaterColor = fog.Get("WaterColor", d.WaterColor);
    d.WaveAmplitude = fog.Get<float>("WaveAmplitude", d.WaveAmplitude);
    d.RealisticWater = fog.Get<bool>("RealisticWater", false);
    const JsonFields player = root.Object("Player");
    d.PlayerHitRange = player.Get<float>("HitRange", d.PlayerHitRange);
    if (d.PlayerHitRange <= 0.0f) player.Fail("HitRange", "must be above 0");
    d.PlayerHitDamageRadius = player.Get<int>("HitDamageRadius", d.PlayerHitDamageRadius);
    if (d.PlayerHitDamageRadius < 0) player.Fail("HitDamageRadius", "must not be negative");
    const JsonFields caves = root.Object("Caves");
    d.Caves.Enabled = caves.Get<bool>("Enabled", true);
    d.Caves.Scale = caves.Get<float>("Scale", d.Caves.Scale);
    d.Caves.Thickness = caves.Get<float>("Thickness", d.Caves.Thickness);
    d.Caves.MinY = caves.Get<int>("MinY", d.Caves.MinY);
    d.Caves.MaxY = caves.Get<int>("MaxY", d.Caves.MaxY);
    // Caves have no seed field of their own, so this must come after Seed is read.
    d.Caves.Seed = d.Seed;
    if (d.Caves.Scale <= 0.0f) caves.Fail("Scale", "must be above 0");
    ReadTrees(root, std::filesystem::path(fileName).parent_path(), types, d.Trees);
    for (std::size_t i = 0; i < root.Count("Biomes"); ++i) d.biomes.push_back(ReadBiome(root.Item("Biomes", i), types, d.Trees));
    const std::string fallback = root.Get<std::string>("DefaultBiome", "");
    // The loop runs to the end, so the last biome of that name wins when names repeat, unlike
    // trees, where the first does.
    for (std::size_t i = 0; i < d.biomes.size(); ++i)
      if (d.biomes[i].Name == fallback) d.defaultBiome = int(i);
    // Leaving the field out is not an error; defaultBiome then stays at -1.
    if (!fallback.empty() && d.defaultBiome < 0) root.Fail("DefaultBiome", "names an unknown biome \"" + fallback + "\"");
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  *this = std::move(d);
  return true;
}

}  // namespace Stonemere
