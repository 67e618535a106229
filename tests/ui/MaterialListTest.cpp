/*
 * Checks the order, wording and tint of the rows that a MaterialList builds from a name, a needed
 * count and an owned count. Each Show replaces the rows of the call before, and Texts flattens the
 * rows into strings so that one comparison covers all three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "support/UITest.h"
#include "ui/MaterialList.h"

namespace Stonemere {
namespace {

class MaterialListTest : public Testing::UITest {
 protected:
  MaterialList& List() {
    GameObject& object = Create("Materials");
    object.AddComponent<RectTransform>();
    return object.AddComponent<MaterialList>();
  }
  static std::vector<std::string> Texts(const MaterialList& list) {
    std::vector<std::string> texts;
    for (const Label* row : list.Rows()) texts.push_back(row->Text + (row->Tint == list.Short ? " (red)" : ""));
    return texts;
  }
};

TEST_F(MaterialListTest, ShortKindsComeFirstInRedAndTheRestIsSummedUpPastTheLastRow) {
  MaterialList& list = List();
  list.MaxRows = 3;
  list.Show({{"Stone", 2, 300}, {"Bricks", 5, 1}, {"Glass", 1, 1}});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Bricks 5/1, 4 short (red)", "Stone 2/300", "Glass 1/1"}));
  // Four kinds do not fit in three rows, so the last row becomes the summary and two kinds stay
  // listed: Bricks, short by 5 - 1 = 4, and Log, short by 3 - 0 = 3.
  list.Show({{"Stone", 2, 300}, {"Bricks", 5, 1}, {"Glass", 1, 1}, {"Log", 3, 0}});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Bricks 5/1, 4 short (red)", "Log 3/0, 3 short (red)",
                                                   "and 2 more kinds"}));
  EXPECT_EQ(list.GetTransform().ChildCount(), 3) << "the rows before are gone";
  list.Show({{"Stone", 2, 300}, {"Bricks", 5, 1}, {"Glass", 4, 1}, {"Log", 3, 0}});
  EXPECT_EQ(Texts(list).back(), "and 2 more kinds (red)") << "a short kind among the rest";
  list.Show({});
  EXPECT_TRUE(list.Rows().empty());
}

}  // namespace
}  // namespace Stonemere
