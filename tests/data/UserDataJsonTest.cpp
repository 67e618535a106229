/*
 * Pins the save format from both sides: a fixed record must give a fixed text, character for
 * character, and a written record must read back equal. Hand-written texts then show what the
 * reader lets pass and what it refuses, and with which message. SampleRecord feeds the writing
 * tests and Read serves the readings that must succeed, while refused texts go to
 * UserDataJson::Read directly. The last test covers JsonHelper, which puts a bare array inside an
 * object.
 */
#include <gtest/gtest.h>

#include "data/JsonHelper.h"
#include "data/UserDataJson.h"

using namespace Stonemere;

namespace {
// Fields not set here keep their defaults and still appear in the text: AmountBlock as 0,
// CurrentItemInToolBar as null and the placed building's IdModelDefinition as 0.
UserData SampleRecord() {
  UserData record;
  record.NameUser = "Ann";
  record.Gold = 300.0f;
  // Must be written as 0.1: the same float widened to a double would print as 0.10000000149011612.
  record.Gem = 0.1f;
  record.Level = 3;
  record.Exp = 12;
  record.HasRatingGame = true;
  record.ItemDatas = {{0, "Stone", 300}, {1, "Oak Planks", 0}};
  record.BuildingUnlocks = {{0, 2, 1, 1}};
  UserData::AutoBuildingSaving placed;
  placed.x = 12.5f;
  placed.y = 40.0f;
  placed.z = -3.0f;
  placed.Rotation = 90;
  placed.Id = 4;
  placed.HasActiveAutoBuilding = true;
  placed.BitIndexRemaining = {5, 6, 7};
  placed.BitWaiting = {3, 4};
  record.AutoBuildingSavings = {placed};
  // Working copies are never written.
  record.ListItemDatas = {{9, "Ignored", 1}};
  record.ListAutoBuildingSavings = {placed, placed};
  return record;
}

// The comparison is on the whole string, so the order of members, the lack of spaces and the .0 on
// whole floats all count as part of the format.
constexpr const char* SampleText =
    R"({"NameUser":"Ann","Gold":300.0,"Gem":0.1,"Level":3,"Exp":12,"AmountBlock":0,"HasRatingGame":true,)"
    R"("CurrentItemInToolBar":null,"ItemDatas":[{"Id":0,"Name":"Stone","Amount":300},)"
    R"({"Id":1,"Name":"Oak Planks","Amount":0}],"BuildingUnlocks":[{"Id":0,"AmountBuildingOwn":2,)"
    R"("AmountFreeRemaining":1,"AmountHadBuilding":1}],"AutoBuildingSavings":[{"x":12.5,"y":40.0,"z":-3.0,)"
    R"("IdModelDefinition":0,"Rotation":90,"Id":4,"HasCompleteAutoBuilding":false,"HasActiveAutoBuilding":true,)"
    R"("BitIndexRemaining":[5,6,7],"BitWaiting":[3,4]}]})";

UserData Read(const std::string& text) {
  UserData record;
  std::string error;
  // ASSERT_TRUE cannot be used here because it returns without a value. A failure is therefore
  // recorded with its text, and the caller carries on with the record it gets.
  EXPECT_TRUE(UserDataJson::Read(text, record, error)) << error << "\n" << text;
  return record;
}
}  // namespace

TEST(UserDataJson, WritesTheExactSaveText) {
  std::string text, error;
  ASSERT_TRUE(UserDataJson::Write(SampleRecord(), text, error)) << error;
  EXPECT_EQ(text, SampleText);
}

TEST(UserDataJson, ReadsBackWhatItWrites) {
  UserData expected = SampleRecord();
  // A record read back has both working lists empty, so they must be empty here too or the final
  // comparison could not hold.
  expected.ListItemDatas.clear();
  expected.ListAutoBuildingSavings.clear();
  expected.CurrentItemInToolBar = UserData::ItemInToolBar{1, 2, 3, 4};
  expected.AmountBlock = 7;
  // The nearest float is 1234567.875, so this catches a writer that keeps too few digits: six
  // would bring back 1234570.
  expected.Gold = 1234567.9f;
  std::string text, error;
  ASSERT_TRUE(UserDataJson::Write(expected, text, error)) << error;
  EXPECT_EQ(Read(text), expected);
}

TEST(UserDataJson, ToleratesUnknownAbsentAndNullMembers) {
  // The unknown member holds an object, an array and a null, so the reader has to step over a
  // whole nested value before it reaches Level.
  const UserData extra = Read(R"({"NameUser":"A","Future":{"x":[1,{"y":null}]},"Level":2,"Gold":5})");
  EXPECT_EQ(extra.NameUser, "A");
  EXPECT_EQ(extra.Level, 2);
  EXPECT_EQ(extra.Gold, 5.0f);  // an integer is a fine float
  EXPECT_FALSE(extra.HasRatingGame);

  const UserData nulls = Read(
      R"({"NameUser":null,"CurrentItemInToolBar":null,"ItemDatas":null,"BuildingUnlocks":[null,{"Id":3}],)"
      R"("AutoBuildingSavings":[{"BitIndexRemaining":null,"BitWaiting":[]}]})");
  EXPECT_EQ(nulls.NameUser, "");
  EXPECT_TRUE(nulls.ItemDatas.empty());
  ASSERT_EQ(nulls.BuildingUnlocks.size(), 1u);  // a null record is dropped, not kept as a hole
  EXPECT_EQ(nulls.BuildingUnlocks[0].Id, 3);
  ASSERT_EQ(nulls.AutoBuildingSavings.size(), 1u);
  EXPECT_TRUE(nulls.AutoBuildingSavings[0].BitIndexRemaining.empty());

  // Empty arrays must give the same record as members that are absent.
  const UserData empty = Read(R"({"ItemDatas":[],"BuildingUnlocks":[],"AutoBuildingSavings":[]})");
  EXPECT_EQ(empty, UserData{});

  // Values this version never sets load without complaint.
  const UserData odd = Read(R"({"AmountBlock":99,"CurrentItemInToolBar":{"IdOne":1,"IdFour":4},)"
                            R"("AutoBuildingSavings":[{"IdModelDefinition":17}]})");
  EXPECT_EQ(odd.AmountBlock, 99);
  EXPECT_EQ(odd.CurrentItemInToolBar, (UserData::ItemInToolBar{1, 0, 0, 4}));
  EXPECT_EQ(odd.AutoBuildingSavings.at(0).IdModelDefinition, 17);
}

TEST(UserDataJson, BadTextsAreRefusedNamingTheMember) {
  // The numbers sit just outside their types: 4294967296 is 2^32, and 1e39 is a valid double but
  // above the largest float, about 3.4e38. The byte FF cannot occur in UTF-8. Paths count from 0,
  // so BitWaiting[2] under AutoBuildingSavings[1] is the third entry of the second building.
  const struct {
    const char* Text;
    const char* Message;
  } cases[] = {
      {"", "not valid JSON"},
      {R"({"Level":1)", "not valid JSON"},
      {"[1,2]", "expected an object"},
      {R"({"Level":"3"})", "Level: expected a 32-bit integer"},
      {R"({"Level":1.5})", "Level: expected a 32-bit integer"},
      {R"({"Exp":4294967296})", "Exp: expected a 32-bit integer"},
      {R"({"Gold":"rich"})", "Gold: expected a number"},
      {R"({"Gold":1e39})", "Gold: the number is too large"},
      {R"({"HasRatingGame":1})", "HasRatingGame: expected true or false"},
      {R"({"ItemDatas":{}})", "ItemDatas: expected an array or null"},
      {R"({"ItemDatas":[{"Id":0},{"Name":7}]})", "ItemDatas[1].Name: expected a string or null"},
      {R"({"AutoBuildingSavings":[{},{"BitWaiting":[1,2,"x"]}]})",
       "AutoBuildingSavings[1].BitWaiting[2]: expected a 32-bit integer"},
      {R"({"CurrentItemInToolBar":[]})", "CurrentItemInToolBar: expected an object"},
      {"{\"NameUser\":\"\xFF\"}", "not valid JSON"},
  };
  for (const auto& c : cases) {
    UserData record;
    // A value found in none of the texts, so a record that was reset or half filled before the
    // error shows up: the cut-off text, for one, would leave 1.
    record.Level = 42;
    std::string error;
    EXPECT_FALSE(UserDataJson::Read(c.Text, record, error)) << c.Text;
    // Searched for as a part of the message, so the reader may add words around it.
    EXPECT_NE(error.find(c.Message), std::string::npos) << c.Text << " gave: " << error;
    EXPECT_EQ(record.Level, 42) << "a failed read leaves the record as it was";
  }
}

TEST(JsonHelper, WrapsArraysInItems) {
  const std::vector<UserData::ItemData> items = {{0, "Stone", 300}, {1, "Glass", 2}};
  EXPECT_EQ(JsonHelper::ToJson(items),
            R"({"Items":[{"Id":0,"Name":"Stone","Amount":300},{"Id":1,"Name":"Glass","Amount":2}]})");
  const std::string pretty = JsonHelper::ToJson(items, true);
  // Indentation is four spaces for each level, and Items is one level deep.
  EXPECT_NE(pretty.find("\n    \"Items\": ["), std::string::npos) << pretty;
  EXPECT_EQ(JsonHelper::ToJson(items, false), JsonHelper::ToJson(items));

  std::string error;
  EXPECT_EQ(JsonHelper::FromJson<UserData::ItemData>(pretty, error), items) << error;
  EXPECT_EQ(JsonHelper::FromJson<std::int32_t>(R"({"Items":[3,1,2]})", error), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(JsonHelper::FromJson<float>(R"({"Items":null})", error), std::vector<float>{});
  // A failure gives a result that tests false, whereas the null Items above counts as a success
  // with no elements.
  EXPECT_FALSE(JsonHelper::FromJson<std::int32_t>(R"({"Items":[1,"a"]})", error));
  EXPECT_EQ(error, "Items[1]: expected a 32-bit integer");
}
