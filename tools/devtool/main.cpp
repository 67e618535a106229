// Developer tool: terrain heights, the height generator's draws, and generated chunk contents.
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/ContentFolder.h"
#include "platform/math/KnuthRandom.h"
#include "platform/voxel/VoxelWorld.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

using namespace Stonemere;

namespace {

// Answers one question about world generation per run and prints the answer to standard output.
// main first takes out the content option, since LoadWorld reads the folder set there, then turns
// each word after the command into an integer and picks the command by its name and number count.
// The height and chunk commands fill a fresh world and terrain through LoadWorld, while draws
// needs only a seed and loads no content. The exit code is 0 for an answer, 1 when the content
// does not load and 2 for a usage error.
constexpr const char* UsageText =
    "usage: stonemere-devtool height X Z      ground height, moisture and noise values of a column\n"
    "       stonemere-devtool draws SEED N    first N draws in [-100000, 100000) of the height generator\n"
    "       stonemere-devtool chunk X Y Z     block counts of the generated chunk at chunk coordinates\n"
    "options: --content DIR (default: the game's content folder)\n";

int Usage() {
  std::cerr << UsageText;
  return 2;
}

// Accepts text only when strtoll consumed all of it and at least one character: "-5" passes, "12x"
// and "" do not. out is written even when the result is false.
bool ParseInt(const char* text, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
  return end && *end == '\0' && end != text;
}

bool LoadWorld(VoxelWorld& world, EarthTerrain& terrain) {
  std::string error;
  if (!WorldContentLoader::Load(world, terrain, ContentFolder::Path(), error)) {
    std::cerr << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << UsageText;
    return 0;
  }
  // The option may stand anywhere, so "height 3 4 --content D" becomes "height 3 4". A trailing
  // --content without a value is left in place and ends in the usage text.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--content") {
      ContentFolder::SetPath(std::string(args[i + 1]));
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
      break;
    }
  if (args.empty()) return Usage();
  std::vector<long long> n;
  for (std::size_t i = 1; i < args.size(); ++i) {
    long long v;
    if (!ParseInt(std::string(args[i]).c_str(), v)) return Usage();
    n.push_back(v);
  }

  if (args[0] == "draws" && n.size() == 2) {
    // The generator is seeded with 32 bits, so a larger seed is refused rather than narrowed. A
    // count of 0 is valid and prints nothing.
    if (n[0] < INT32_MIN || n[0] > INT32_MAX || n[1] < 0) return Usage();
    KnuthRandom random{std::int32_t(n[0])};
    for (long long i = 0; i < n[1]; ++i) std::cout << random.Next(-100000, 100000) << "\n";
    return 0;
  }
  if (args[0] == "height" && n.size() == 2) {
    VoxelWorld world;
    EarthTerrain terrain;
    if (!LoadWorld(world, terrain)) return 1;
    float altitude = 0, moisture = 0;
    terrain.GetHeightAndMoisture(double(n[0]), double(n[1]), altitude, moisture);
    const EarthTerrain::NoiseValues noise = terrain.SampleNoise(double(n[0]), double(n[1]));
    const HeightMapInfo info = world.Generation().MainContext().ColumnInfo(double(n[0]), double(n[1]));
    std::cout << "height " << info.groundLevel << "\n"
              << "altitude " << altitude << "\n"
              << "moisture " << moisture << "\n"
              << "continentalness " << noise.Continentalness << "\n"
              << "erosion " << noise.Erosion << "\n"
              << "peaks " << noise.PeaksAndValleys << "\n"
              << "biome " << (info.biome >= 0 ? world.Definition().biomes[std::size_t(info.biome)].Name : "none") << "\n";
    return 0;
  }
  if (args[0] == "chunk" && n.size() == 3) {
    VoxelWorld world;
    EarthTerrain terrain;
    if (!LoadWorld(world, terrain)) return 1;
    GeneratedChunk generated = world.Generation().GenerateNow({int(n[0]), int(n[1]), int(n[2])});
    // The map sorts by name, which keeps the listing in a stable order, and block types with the
    // same name share one count.
    std::map<std::string, int> counts;
    for (const Voxel& v : generated.Result->Voxels()) ++counts[world.BlockTypes()[v.Type].Name];
    for (const auto& [name, count] : counts) std::cout << name << " " << count << "\n";
    std::cout << "above surface " << (generated.Result->AboveSurface ? "yes" : "no") << "\n"
              << "tree requests " << generated.Trees.size() << "\n"
              << "plant requests " << generated.Plants.size() << "\n";
    return 0;
  }
  return Usage();
}
