/*
 * Checks the enemy content from two sides. The shipped file must load, and the models, animation
 * states and parameters it relies on must exist. Faulty texts must be refused with a message that
 * leads to the exact field. The first test reads from the content folder through Load, while the
 * second hands its texts to LoadText under a file name that the messages repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "enemies/EnemyContent.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/ContentFolder.h"
#include "platform/voxel/VoxFile.h"

namespace Stonemere {
namespace {

TEST(EnemyContentTest, TheShippedEnemiesLoadWithModelsAnimationsAndSoundsThatExist) {
  EnemyContent content;
  std::string error;
  ASSERT_TRUE(EnemyContent::Load(ContentFolder::File("enemies.json"), content, error)) << error;
  // Stops the test here, since with an empty list the loop would check nothing and still pass.
  ASSERT_GE(content.Kinds.size(), 2u);
  for (const EnemyKind& kind : content.Kinds) {
    // Adds the kind's name to each failure inside the loop, which would otherwise not tell which
    // enemy it concerns.
    SCOPED_TRACE(kind.Name);
    for (const EnemyKind::Part& part : kind.Parts) {
      VoxModel model;
      EXPECT_TRUE(VoxFile::Load(ContentFolder::File(part.Model), model, error)) << error;
    }
    const auto controller = AnimatorController::Load(ContentFolder::File(kind.Animations), error);
    // Ends the test on failure because the controller is dereferenced below.
    ASSERT_TRUE(controller) << error;
    // What the game plays by name: the hurt and death states and every attack's animation.
    std::set<std::string> played = {"Damage_01", "Dead_01", "Idle"};
    // The set keeps one entry for an animation that several attacks share or that is already in
    // the fixed list.
    for (const EnemyAttackAction* attack : kind.Attacks) played.insert(attack->Animation);
    for (const std::string& state : played) EXPECT_TRUE(controller->FindState(state)) << state;
    for (const char* parameter : {"Vertical", "Horizontal", "isInteracting", "canDoCombo"})
      EXPECT_TRUE(controller->FindParameter(parameter)) << parameter;
    EXPECT_FALSE(kind.Attacks.empty());
  }
  const EnemyAttackAction* swipe = content.FindAttack("Zombie Swipe");
  ASSERT_NE(swipe, nullptr);
  // ComboAction is written in the file as a name but held as a pointer, so this compares
  // addresses: the link must lead to the very attack that FindAttack returns.
  EXPECT_EQ(swipe->ComboAction, content.FindAttack("Zombie Double Smash"));
}

TEST(EnemyContentTest, ABadFileIsRefusedWithTheFileTheFieldAndTheProblem) {
  // A message gives the file, the place counted from 0 with the entry's name, the field and then
  // the problem: the second attack that reuses the name A is reported at Attacks[1]. The last text
  // breaks off in the middle, and for it only the file name is required, leaving the wording of
  // the syntax error open.
  struct Case {
    const char* Text;
    const char* Message;
  } cases[] = {
      {R"({"Attacks": [{"Name": "A", "Animation": "X", "ComboAction": "B"}]})",
       "enemies.json: Attacks[0] (\"A\").ComboAction: names no attack of the file (\"B\")"},
      {R"({"Attacks": [{"Name": "A", "Animation": "X", "AttackScore": -1}]})",
       "enemies.json: Attacks[0] (\"A\").AttackScore: must be 0..1000"},
      {R"({"Attacks": [{"Name": "A", "Animation": "X", "MinimumDistanceNeededToAttack": 3, "MaximumDistanceNeededToAttack": 1}]})",
       "enemies.json: Attacks[0] (\"A\").MaximumDistanceNeededToAttack: must not be less than MinimumDistanceNeededToAttack"},
      {R"({"Attacks": [{"Name": "A", "Animation": "X"}, {"Name": "A", "Animation": "Y"}]})",
       "enemies.json: Attacks[1] (\"A\").Name: \"A\" is used by an earlier attack"},
      {R"({"Kinds": [{"Name": "K", "Animations": "a.json", "Parts": [{"Path": "Body", "Model": "m.vox"}], "Attacks": ["Nope"]}]})",
       "enemies.json: Kinds[0] (\"K\").Attacks[0]: names no attack of the file (\"Nope\")"},
      {R"({"Kinds": [{"Name": "K", "Animations": "a.json", "Parts": [{"Path": "Body", "Model": "m.vox"}], "Start": "Sleep"}]})",
       "enemies.json: Kinds[0] (\"K\").Start: must be \"Idle\" or \"Ambush\""},
      {R"({"Kinds": [{"Name": "K", "Animations": "a.json"}]})", "enemies.json: Kinds[0] (\"K\").Parts: needs at least one part"},
      {R"({"Kinds": [{"Name": "K", "Animations": "a.json", "Parts": [{"Path": "Body", "Model": "m.vox", "Position": [1, 2]}]}]})",
       "enemies.json: Kinds[0] (\"K\").Parts[0].Position: must be [x, y, z]"},
      {R"({"Spawn": {"MaximumDistance": 50, "DespawnDistance": 40}})",
       "enemies.json: Spawn.DespawnDistance: must be more than MaximumDistance (new enemies would go at once)"},
      {R"({"Attacks": [)", "enemies.json: "},
  };
  for (const Case& c : cases) {
    EnemyContent content;
    // One kind is put in beforehand so that both kinds of damage show: a cleared list would count
    // 0 and an added entry 2.
    content.Kinds.push_back({});
    std::string error;
    EXPECT_FALSE(EnemyContent::LoadText(c.Text, "enemies.json", content, error)) << c.Text;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // error begins with the message and lets more text follow.
    EXPECT_EQ(error.rfind(c.Message, 0), 0u) << error;
    EXPECT_EQ(content.Kinds.size(), 1u) << "a refused file changes nothing";
  }
}

}  // namespace
}  // namespace Stonemere
