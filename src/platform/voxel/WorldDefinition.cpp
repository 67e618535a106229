#include "platform/voxel/WorldDefinition.h"

#include <limits>
#include <map>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNumberFits.h"
#include "platform/engine/JsonNesting.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

struct WorldFileError {
  std::string Text;
};
[[noreturn]] void Fail(const std::string& text) { throw WorldFileError{text}; }

// A whole-number setting given as a number it cannot hold (1e30 for an int) is refused
// rather than converted, which would be undefined.
template <class T>
void CheckFits(const Json& value, const char* field) {
  if (!JsonNumberFits<T>(value)) Fail(std::string(field) + " is out of range");
}

template <class T>
T Read(const Json& object, const char* field, T fallback) {
  const auto it = object.find(field);
  if (it == object.end()) return fallback;
  CheckFits<T>(*it, field);
  try {
    return it->get<T>();
  } catch (const Json::exception&) {
    Fail(std::string(field) + " has the wrong type");
  }
}

template <class T>
void ReadRange(const Json& object, const char* field, T& lo, T& hi) {
  const auto it = object.find(field);
  if (it == object.end()) return;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    Fail(std::string(field) + " must be [min, max]");
  CheckFits<T>((*it)[0], field);
  CheckFits<T>((*it)[1], field);
  lo = (*it)[0].get<T>();
  hi = (*it)[1].get<T>();
  if (hi < lo) Fail(std::string(field) + " has its max below its min");
}

Color ReadColor(const Json& object, const char* field, Color fallback) {
  const auto it = object.find(field);
  if (it == object.end()) return fallback;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) Fail(std::string(field) + " must be [r, g, b(, a)] in 0..1");
  Color c = fallback;
  c.r = (*it)[0].get<float>();
  c.g = (*it)[1].get<float>();
  c.b = (*it)[2].get<float>();
  c.a = it->size() == 4 ? (*it)[3].get<float>() : 1.0f;
  return c;
}

int Block(const BlockTypeList& types, const std::string& name, const char* field) {
  const int index = types.Find(name);
  if (index < BlockTypeList::FirstContentIndex) Fail(std::string(field) + " names an unknown block \"" + name + "\"");
  return index;
}

std::vector<WeightedChoice> ReadBlockChoices(const Json& biome, const char* field, const BlockTypeList& types) {
  std::vector<WeightedChoice> out;
  const auto it = biome.find(field);
  if (it == biome.end()) return out;
  if (!it->is_array()) Fail(std::string(field) + " must be a list");
  for (const Json& e : *it)
    out.push_back({Block(types, Read<std::string>(e, "Block", ""), field), Read<float>(e, "Probability", 1.0f)});
  return out;
}

// A simple broadleaf tree: a trunk and a rounded crown of leaves.
TreeModel MakeTree(const std::string& name, int trunk, int leaves, int height, int radius, const BlockTypeList& types) {
  TreeModel tree;
  tree.Name = name;
  ModelTemplate& m = tree.Model;
  m.Name = name;
  m.sizeX = m.sizeZ = 2 * radius + 1;
  m.sizeY = height + 2;
  tree.Base = {radius, 0, radius};
  std::map<int, TemplateCell> cells;
  auto put = [&](int x, int y, int z, int type) {
    TemplateCell c;
    c.voxelIndex = m.VoxelIndex(x, y, z);
    c.Type = type;
    c.TypeName = types[type].Name;
    cells[c.voxelIndex] = c;
  };
  for (int y = std::max(0, height - 2); y < height + 2; ++y) {
    const int r = y >= height ? std::max(1, radius - 1) : radius;
    for (int z = -r; z <= r; ++z)
      for (int x = -r; x <= r; ++x)
        if (x * x + z * z <= r * r + (y == height + 1 ? 0 : 1)) put(radius + x, y, radius + z, leaves);
  }
  for (int y = 0; y < height; ++y) put(radius, y, radius, trunk);
  for (auto& [i, c] : cells) m.Cells.push_back(c);
  return tree;
}

void ReadTrees(const Json& root, const std::filesystem::path& folder, const BlockTypeList& types,
               std::vector<TreeModel>& out) {
  const auto it = root.find("Trees");
  if (it == root.end()) return;
  for (const Json& t : *it) {
    const std::string name = Read<std::string>(t, "Name", "");
    if (name.empty()) Fail("a tree has no Name");
    if (t.contains("Model")) {
      TreeModel tree;
      tree.Name = name;
      std::string error;
      if (!ModelTemplate::LoadVoxFile(folder / Read<std::string>(t, "Model", ""), types, false, "Log", tree.Model,
                                      error))
        Fail("tree \"" + name + "\": " + error);
      tree.Base = {tree.Model.sizeX / 2, 0, tree.Model.sizeZ / 2};
      out.push_back(std::move(tree));
      continue;
    }
    const int height = Read<int>(t, "TrunkHeight", 5), radius = Read<int>(t, "CanopyRadius", 2);
    if (height < 1 || height > 40 || radius < 1 || radius > 8) Fail("tree \"" + name + "\" has an unusable size");
    out.push_back(MakeTree(name, Block(types, Read<std::string>(t, "Trunk", "Log"), "Trunk"),
                           Block(types, Read<std::string>(t, "Leaves", "Leaves"), "Leaves"), height, radius, types));
  }
}

int TreeIndex(const std::vector<TreeModel>& trees, const std::string& name) {
  for (std::size_t i = 0; i < trees.size(); ++i)
    if (trees[i].Name == name) return int(i);
  Fail("names an unknown tree \"" + name + "\"");
}

BiomeDefinition ReadBiome(const Json& b, const BlockTypeList& types, const std::vector<TreeModel>& trees) {
  BiomeDefinition biome;
  biome.Name = Read<std::string>(b, "Name", "");
  if (biome.Name.empty()) Fail("a biome has no Name");
  ReadRange(b, "Altitude", biome.AltitudeMin, biome.AltitudeMax);
  ReadRange(b, "Moisture", biome.MoistureMin, biome.MoistureMax);
  biome.voxelTop = Block(types, Read<std::string>(b, "Top", "Grass"), "Top");
  biome.voxelDirt = Block(types, Read<std::string>(b, "Dirt", "Dirt"), "Dirt");
  biome.treeDensity = Read<float>(b, "TreeDensity", 0.0f);
  if (const auto it = b.find("Trees"); it != b.end())
    for (const Json& e : *it)
      biome.trees.push_back({TreeIndex(trees, Read<std::string>(e, "Tree", "")), Read<float>(e, "Probability", 1.0f)});
  biome.vegetationDensity = Read<float>(b, "VegetationDensity", 0.0f);
  biome.vegetation = ReadBlockChoices(b, "Vegetation", types);
  biome.underwaterVegetationDensity = Read<float>(b, "UnderwaterVegetationDensity", 0.0f);
  biome.underwaterVegetation = ReadBlockChoices(b, "UnderwaterVegetation", types);
  if (const auto it = b.find("Ores"); it != b.end())
    for (const Json& o : *it) {
      OreRecord ore;
      ore.ore = Block(types, Read<std::string>(o, "Ore", ""), "Ore");
      ReadRange(o, "Probability", ore.probabilityMin, ore.probabilityMax);
      ReadRange(o, "Depth", ore.depthMin, ore.depthMax);
      ReadRange(o, "VeinSize", ore.veinMinSize, ore.veinMaxSize);
      ReadRange(o, "VeinsCount", ore.veinsCountMin, ore.veinsCountMax);
      biome.ores.push_back(ore);
    }
  return biome;
}

}  // namespace

bool WorldDefinition::LoadFile(const std::filesystem::path& file, const BlockTypeList& types, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return LoadText(text, file.string(), types, error);
}

bool WorldDefinition::LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types,
                               std::string& error) {
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = fileName + ": " + problem;
    return false;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    error = fileName + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  WorldDefinition d;
  try {
    if (!root.is_object()) Fail("expected an object");
    d.WaterLevel = Read<int>(root, "WaterLevel", 0);
    d.Seed = Read<int>(root, "Seed", 0);
    d.VegetationEnabled = Read<bool>(root, "VegetationEnabled", true);
    d.TreesEnabled = Read<bool>(root, "TreesEnabled", true);
    d.BiomeNoiseScale = Read<float>(root, "BiomeNoiseScale", 300.0f);
    const Json streaming = root.value("Streaming", Json::object());
    d.ViewDistance = Read<int>(streaming, "ViewDistance", 8);
    d.ChunksPerFrame = Read<int>(streaming, "ChunksPerFrame", 24);
    d.FrameBudgetMs = Read<float>(streaming, "FrameBudgetMs", 4.0f);
    d.MaxJobsInFlight = Read<int>(streaming, "MaxJobsInFlight", 64);
    d.WorkerThreads = Read<int>(streaming, "WorkerThreads", 0);
    d.InitialRadius = Read<int>(streaming, "InitialRadius", 2);
    d.SpareChunkStorage = Read<int>(streaming, "SpareChunkStorage", 512);
    if (d.ViewDistance < 1 || d.ViewDistance > 32) Fail("Streaming.ViewDistance must be 1..32");
    if (d.ChunksPerFrame < 1 || d.MaxJobsInFlight < 1) Fail("Streaming counts must be at least 1");
    if (d.SpareChunkStorage < 0) Fail("Streaming.SpareChunkStorage must not be negative");
    const Json origin = root.value("Origin", Json::object());
    d.OriginShiftDistance = Read<double>(origin, "ShiftDistance", 1024.0);
    const Json fog = root.value("Fog", Json::object());
    d.FogFallOff = Read<float>(fog, "FallOff", 0.2f);
    d.UnderwaterFogColor = ReadColor(fog, "UnderwaterColor", d.UnderwaterFogColor);
    d.WaterColor = ReadColor(fog, "WaterColor", d.WaterColor);
    d.WaveAmplitude = Read<float>(fog, "WaveAmplitude", d.WaveAmplitude);
    d.RealisticWater = Read<bool>(fog, "RealisticWater", false);
    const Json player = root.value("Player", Json::object());
    d.PlayerHitRange = Read<float>(player, "HitRange", d.PlayerHitRange);
    d.PlayerHitDamageRadius = Read<int>(player, "HitDamageRadius", d.PlayerHitDamageRadius);
    if (d.PlayerHitRange <= 0.0f || d.PlayerHitDamageRadius < 0) Fail("Player.HitRange must be above 0 and HitDamageRadius at least 0");
    const Json caves = root.value("Caves", Json::object());
    d.Caves.Enabled = Read<bool>(caves, "Enabled", true);
    d.Caves.Scale = Read<float>(caves, "Scale", d.Caves.Scale);
    d.Caves.Thickness = Read<float>(caves, "Thickness", d.Caves.Thickness);
    d.Caves.MinY = Read<int>(caves, "MinY", d.Caves.MinY);
    d.Caves.MaxY = Read<int>(caves, "MaxY", d.Caves.MaxY);
    d.Caves.Seed = d.Seed;
    if (d.Caves.Scale <= 0.0f) Fail("Caves.Scale must be above 0");
    ReadTrees(root, std::filesystem::path(fileName).parent_path(), types, d.Trees);
    if (const auto it = root.find("Biomes"); it != root.end())
      for (const Json& b : *it) d.biomes.push_back(ReadBiome(b, types, d.Trees));
    const std::string fallback = Read<std::string>(root, "DefaultBiome", "");
    for (std::size_t i = 0; i < d.biomes.size(); ++i)
      if (d.biomes[i].Name == fallback) d.defaultBiome = int(i);
    if (!fallback.empty() && d.defaultBiome < 0) Fail("DefaultBiome names an unknown biome \"" + fallback + "\"");
  } catch (const WorldFileError& e) {
    error = fileName + ": " + e.Text;
    return false;
  } catch (const Json::exception& e) {
    error = fileName + ": " + e.what();
    return false;
  }
  *this = std::move(d);
  return true;
}

}  // namespace Stonemere
