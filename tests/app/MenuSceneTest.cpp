#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneBuilders.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/Button.h"
#include "support/UITest.h"
#include "ui/MenuUIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {
namespace {

// The real menu and loading scenes; the world and the tutorial are stand-ins, so the test sees
// which of them the play button asks for.
class MenuSceneTest : public Testing::UITest {
 protected:
  MenuSceneTest() : folder("menuscene") {}
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    engine.Scenes().Register("Loading", BuildLoadingScene);
    engine.Scenes().Register("Menu", BuildMenuScene);
    engine.Scenes().Register("World", [](Scene& s) { s.CreateObject("WorldThing"); });
    engine.Scenes().Register("TutorialScene", [](Scene& s) { s.CreateObject("TutorialThing"); });
  }
  ~MenuSceneTest() override { SaveSystem::ClearKey(); }

  MenuUIManager& OpenMenu() {
    engine.Scenes().LoadScene("Menu");
    Step(2);  // the switch at the end of a frame, then the menu's first frame
    MenuUIManager* menu = scene().FindObjectOfType<MenuUIManager>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // The scenes made active after `log` started, in order.
  static std::vector<std::string> Loaded(const LogCapture& log) {
    std::vector<std::string> names;
    for (const auto& line : log.Lines())
      if (line.Text.rfind("Scene loaded: ", 0) == 0) names.push_back(line.Text.substr(14));
    return names;
  }

  Testing::TempFolder folder;
};

TEST_F(MenuSceneTest, TheHomeScreenIsUpAtOnceAndTheWaitPanelGoesAfterFourSeconds) {
  MenuUIManager& menu = OpenMenu();
  ASSERT_NE(menu.Top(), nullptr);
  EXPECT_EQ(menu.Top()->ID(), 0);
  ASSERT_NE(menu._initPanelWait, nullptr);
  EXPECT_TRUE(menu._initPanelWait->ActiveSelf());
  RunFor(MenuUIManager::InitPanelWaitSeconds - 0.1);
  EXPECT_TRUE(menu._initPanelWait->ActiveSelf());
  RunFor(0.2);
  EXPECT_FALSE(menu._initPanelWait->ActiveSelf());
}

TEST_F(MenuSceneTest, PlayGoesThroughTheLoadingSceneToTheWorldOrForANewPlayerToTheTutorial) {
  struct Case {
    bool record;
    const char* target;
  };
  for (const Case c : {Case{true, "World"}, Case{false, "TutorialScene"}}) {
    SCOPED_TRACE(c.target);
    std::filesystem::remove_all(folder.Path() / "SavesData");
    if (c.record) {
      UserData record;
      record.Level = 1;
      ASSERT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
    }
    MenuUIManager& menu = OpenMenu();
    RunFor(MenuUIManager::InitPanelWaitSeconds + 0.1);
    LogCapture log;
    menu._playGameButton->Press();
    menu._playGameButton->Press();  // a second press during the bounce asks for nothing more
    RunFor(2 * MenuUIManager::PlayPressSeconds + 0.2);
    Step(6);
    EXPECT_EQ(scene().Name(), c.target);
    EXPECT_EQ(Loaded(log), (std::vector<std::string>{"Loading", c.target}));
  }
}

}  // namespace
}  // namespace Stonemere
