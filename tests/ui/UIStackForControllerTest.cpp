/*
 * Checks when the HUD component turns its building-shop dot on or off. The fixture wires the shop,
 * the player data and the dot into the HUD component by hand. The test then writes a level and an
 * unlock list for each row, calls OnChangeEnable and reads back the dot's active flag. All rows
 * share one fixture, so each must set the level, the list and the dot before the call.
 */
#include <gtest/gtest.h>

#include "data/BuildingFactory.h"
#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "support/EngineTest.h"
#include "ui/BuildingShop.h"
#include "ui/UIStackForController.h"

namespace Stonemere {
namespace {

// The play HUD's dot on the building shop's button, against a catalog of three buildings
// unlocked at levels 1, 3 and 5.
class UIStackForControllerTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    // Position in the catalog is what the cases below refer to: 0, 1 and 2 are the buildings of
    // levels 1, 3 and 5.
    for (int level : {1, 3, 5}) {
      BuildingData building;
      building.LevelUnlock = level;
      buildings.BuildingDatas.push_back(building);
    }
    GameObject& shopObject = Create("Shop");
    shopObject.SetActive(false);
    shop = &shopObject.AddComponent<BuildingShop>();
    shop->_buildingFactory = &buildings;
    GameObject& dataObject = Create("Data");
    dataObject.SetActive(false);  // no record loaded: the test writes it
    data = &dataObject.AddComponent<DataManager>();
    home = &Create("Home").AddComponent<UIStackForController>();
    dot = &Create("Dot");
    home->_redPointBuildingShop = dot;
    home->_buildingShop = shop;
    home->_dataManager = data;
  }

  BuildingFactory buildings;
  BuildingShop* shop = nullptr;
  DataManager* data = nullptr;
  UIStackForController* home = nullptr;
  GameObject* dot = nullptr;
};

TEST_F(UIStackForControllerTest, TheDotShowsABuildingNeverBuiltWhoseLevelIsReached) {
  using Entry = UserData::Building;
  struct Case {
    const char* Name;
    int Level;
    std::vector<Entry> Unlocks;
    bool Dot;
  };
  // The first number of an entry is the catalog position. {2, 0, 0, 1} counts as built before
  // although its second number is 0, while the never-built entries end in 0 as well.
  const Case cases[] = {
      {"nothing listed", 5, {}, false},
      {"every one built before", 5, {{0, 1, 0, 1}, {1, 1, 0, 2}, {2, 0, 0, 1}}, false},
      {"the level-3 one never built, at level 3", 3, {{0, 1, 0, 1}, {1, 0, 0, 0}}, true},
      {"the level-5 one never built, at level 4", 4, {{0, 1, 0, 1}, {2, 0, 0, 0}}, false},
      {"an entry the catalog does not have", 9, {{7, 0, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    data->UserData.Level = c.Level;
    data->UserData.ListBuildingUnlocks = c.Unlocks;
    // Starting from the opposite state makes a row fail if the call leaves the dot untouched.
    dot->SetActive(!c.Dot);
    home->OnChangeEnable();
    EXPECT_EQ(dot->ActiveSelf(), c.Dot) << c.Name;
  }
}

}  // namespace
}  // namespace Stonemere
