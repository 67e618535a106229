#include <gtest/gtest.h>

#include <string>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/WorldDefinition.h"

namespace Stonemere {

// Numbers a whole-number setting cannot hold are refused with the file named, not converted.
TEST(WorldDefinition, WholeNumbersOutOfRangeAreRefused) {
  const BlockTypeList types;
  for (const char* text : {R"({"WaterLevel": 6.4e30})", R"({"WaterLevel": -1e12})"}) {
    WorldDefinition world;
    std::string error;
    EXPECT_FALSE(world.LoadText(text, "world.json", types, error)) << text;
    EXPECT_NE(error.find("world.json: WaterLevel: is out of range"), std::string::npos) << error;
  }
}

}  // namespace Stonemere
