#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/StartupContent.h"
#include "data/TempFolder.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/ContentFolder.h"

namespace Stonemere {
namespace {

// The content the game prepares on threads of its own while its window opens.
class StartupContentTest : public ::testing::Test {
 protected:
  void TearDown() override { ContentFolder::SetPath(_shipped); }

  // A copy of the shipped content with one file replaced by text that does not read.
  std::filesystem::path BrokenContent(const std::string& file) {
    const std::filesystem::path copy = _folder.Path() / ("content-" + file);
    std::filesystem::copy(_shipped, copy, std::filesystem::copy_options::recursive);
    std::ofstream(copy / file, std::ios::trunc) << "{ \"not\": json";
    return copy;
  }
  std::filesystem::path DataFolder() const { return _folder.Path() / "data"; }

 private:
  const std::filesystem::path _shipped = ContentFolder::Path();
  Testing::TempFolder _folder{"startup-content"};
};

TEST_F(StartupContentTest, TheShippedContentGivesTheCatalogsAndTheSounds) {
  StartupContent content{DataFolder()};
  std::string error;
  const std::unique_ptr<GameCatalogs> catalogs = content.TakeCatalogs(error);
  ASSERT_TRUE(catalogs) << error;
  EXPECT_EQ(error, "");
  EXPECT_FALSE(catalogs->Items.ItemDatas.empty());
  EXPECT_FALSE(catalogs->Buildings.BuildingDatas.empty());
  EXPECT_FALSE(catalogs->Levels.LevelDatas.empty());
  const std::shared_ptr<const SoundLibrary> sounds = content.TakeSounds();
  ASSERT_TRUE(sounds);
  EXPECT_TRUE(sounds->Has("click"));
}

// Whichever file the catalogs' thread finds broken, the start gets no catalogs and the file's
// name; the sounds, made beside it, still come.
TEST_F(StartupContentTest, AContentFileThatDoesNotReadIsNamedAndGivesNoCatalogs) {
  for (const char* file : {"blocks.json", "items.json", "buildings.json", "levels.json", "world.json"}) {
    SCOPED_TRACE(file);
    const std::filesystem::path content = BrokenContent(file);
    ContentFolder::SetPath(content);
    StartupContent prepared{DataFolder()};
    std::string error;
    EXPECT_FALSE(prepared.TakeCatalogs(error));
    EXPECT_NE(error.find((content / file).string()), std::string::npos) << error;
    const std::shared_ptr<const SoundLibrary> sounds = prepared.TakeSounds();
    ASSERT_TRUE(sounds);
    EXPECT_TRUE(sounds->Has("click"));
  }
}

}  // namespace
}  // namespace Stonemere
