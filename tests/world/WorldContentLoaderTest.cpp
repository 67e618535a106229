// A world file that does not read is refused with the file and the field named, before any
// world exists, so the game can stop instead of running without land.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ContentFolder.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {
namespace {

// A content folder with the game's block types and its world file changed by `change`.
void WriteContent(const std::filesystem::path& folder, const std::function<void(nlohmann::json&)>& change) {
  std::string text, error;
  ASSERT_TRUE(AtomicFile::Read(ContentFolder::File("blocks.json"), text, error)) << error;
  ASSERT_TRUE(AtomicFile::Write(folder / "blocks.json", text, error)) << error;
  ASSERT_TRUE(AtomicFile::Read(ContentFolder::File("world.json"), text, error)) << error;
  nlohmann::json world = nlohmann::json::parse(text);
  change(world);
  ASSERT_TRUE(AtomicFile::Write(folder / "world.json", world.dump(), error)) << error;
}

TEST(WorldContentLoader, CheckRefusesABadWorldFileNamingTheField) {
  struct Case {
    const char* Field;
    std::function<void(nlohmann::json&)> Change;
  };
  const Case cases[] = {
      {"Terrain.Octaves", [](nlohmann::json& w) { w["Terrain"]["Octaves"] = "four"; }},
      {"Terrain.Seed", [](nlohmann::json& w) { w["Terrain"]["Seed"] = 1e30; }},
      {"Terrain.AddOre", [](nlohmann::json& w) { w["Terrain"]["AddOre"] = 1; }},
      {"Terrain.Octaves", [](nlohmann::json& w) { w["Terrain"]["Octaves"] = 1; }},
      {"Terrain.Water", [](nlohmann::json& w) { w["Terrain"]["Water"] = "No Such Block"; }},
      {"Terrain: is missing", [](nlohmann::json& w) { w.erase("Terrain"); }},
      {"Streaming.ViewDistance", [](nlohmann::json& w) { w["Streaming"]["ViewDistance"] = 0; }},
  };
  for (const Case& c : cases) {
    Testing::TempFolder folder("world-content");
    WriteContent(folder.Path(), c.Change);
    std::string error;
    EXPECT_FALSE(WorldContentLoader::Check(folder.Path(), error)) << c.Field;
    EXPECT_NE(error.find((folder.Path() / "world.json").string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.Field), std::string::npos) << error;
  }
}

TEST(WorldContentLoader, CheckTakesTheGamesOwnContent) {
  Testing::TempFolder folder("world-content");
  WriteContent(folder.Path(), [](nlohmann::json&) {});
  std::string error;
  EXPECT_TRUE(WorldContentLoader::Check(folder.Path(), error)) << error;
}

}  // namespace
}  // namespace Stonemere
