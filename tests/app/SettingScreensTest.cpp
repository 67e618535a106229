/*
 * Drives the settings and rating screens by pressing their buttons and filling their name field,
 * then checks what that leaves in the mixer, the user record, the opened addresses and the screen
 * stack. A scene registered as "Settings" runs the fixture's builder, which assigns the manager,
 * data, key and screen pointers anew. Loading that scene again therefore stands for a restart, and
 * panel references have to be taken again afterwards. What must outlast a restart travels through
 * files in a temporary folder: the saved record and the preferences.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneBuilders.h"
#include "app/SettingScreensBuilder.h"
#include "data/DataManager.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "input/KeyboardMouseController.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/RemoteConfigControl.h"
#include "support/UITest.h"
#include "ui/RatingPanel.h"
#include "ui/SettingPanel.h"
#include "ui/ThankRatingPanel.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

// Stands in for the device: addresses are recorded instead of opened, and each call reports
// success. The application identifier is fixed because it ends the store address that the rating
// test expects.
class StoreDevice : public DeviceServices {
 public:
  std::vector<std::string> Opened;
  void ShowMessage(const std::string&) override {}
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return true;
  }
  bool CheckInternet() override { return true; }
  std::string DeviceUniqueIdentifier() override { return "device"; }
  std::string ApplicationIdentifier() override { return "com.example.stonemere"; }
};

// The settings and rating screens as the world builds them, over a home screen, with the
// scene's sound manager, data manager and keys; the preferences are a file in the data folder.
class SettingScreensTest : public Testing::UITest {
 protected:
  SettingScreensTest() : folder("settingscreens") {}
  // The order matters: the data path and key come before the record is saved, and the record,
  // preferences and device are in place before the scene load runs the builder that uses them.
  void SetUp() override {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    UserData record;
    record.NameUser = "Tester";
    // Level 1 keeps the start from bringing up the rating request unasked; the restart test raises
    // it to 2 to get one.
    record.Level = 1;
    ASSERT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
    RemoteConfigControl::RestoreDefaults();
    OpenPreferences();
    engine.Services().Device = &device;
    engine.Scenes().Register("Settings", [this](Scene& s) { BuildScreens(s); });
    engine.Scenes().Register("Loading", BuildLoadingScene);
    engine.Scenes().Register("Menu", [](Scene& s) { s.CreateObject("MenuThing"); });
    engine.Scenes().LoadScene("Settings");
    Step();
  }
  // The key is set through a static function, so it would carry over into the next test if it were
  // not cleared here.
  ~SettingScreensTest() override { SaveSystem::ClearKey(); }

  // As a new run finds them: read again from the file.
  void OpenPreferences() {
    // The new object is constructed before the assignment destroys the old one, so pending changes
    // have to reach the file now. On the first call, from SetUp, there is nothing to flush.
    if (prefs) prefs->Flush();
    // Cleared first so that the services hold no pointer to the old preferences while they are
    // replaced.
    engine.Services().Prefs = nullptr;
    prefs = std::make_unique<Preferences>(folder.Path() / Preferences::FileName);
    engine.Services().Prefs = prefs.get();
  }

  void BuildScreens(Scene& s) {
    GameObject& root = s.CreateObject("UIManager");
    manager = &root.AddComponent<UIManager>();
    Canvas& canvas = UIFactory::CreateCanvas(s, "Screens");
    canvas.GetTransform().SetParent(&root.GetTransform());
    GameObject& home = UIFactory::CreateStretched(canvas.GetTransform(), "Home").GetGameObject();
    home.SetActive(false);
    // Home is the only entry here; the tests recognise it by ID 0.
    manager->_prefabUIStack = {&home.AddComponent<UIStack>()};
    sounds = &s.CreateObject("SoundManager").AddComponent<SoundManager>();
    GameObject& dataObject = s.CreateObject("DataManager");
    // The object is off while the component is added, so `data` is already assigned when it is
    // switched on.
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    dataObject.SetActive(true);
    keys = &s.CreateObject("Input").AddComponent<KeyboardMouseController>();
    screens = SettingScreens::Build(*manager);
    // Takes the two components whose `_ratingPanel` and `_settingPanel` callbacks the tests call
    // to open these screens.
    screens.Connect(*data, *keys, nullptr);
    manager->InitUI();
  }

  // The home screen is up, then the settings are opened as Escape does.
  void OpenSettings() {
    // Gives the home screen time to come up, so that the settings open over it.
    RunFor(2.1);
    ASSERT_TRUE(keys->_settingPanel);
    keys->_settingPanel();
    ASSERT_EQ(manager->Top(), screens.Settings);
  }
  float Gain(AudioMixer::Group group) { return engine.Audio().Mixer().Gain(group); }
  // A missing mark counts as not shown.
  static bool Shown(const GameObject* mark) { return mark && mark->ActiveSelf(); }

  Testing::TempFolder folder;
  std::unique_ptr<Preferences> prefs;
  StoreDevice device;
  UIManager* manager = nullptr;
  SoundManager* sounds = nullptr;
  DataManager* data = nullptr;
  KeyboardMouseController* keys = nullptr;
  SettingScreens screens;
};

TEST_F(SettingScreensTest, MusicAndSoundSwitchTheirMixerGroupsAtOnceAndARestartStartsAsLeft) {
  OpenSettings();
  SettingPanel& settings = *screens.Settings;
  EXPECT_TRUE(Shown(settings._turnOnMusic) && !Shown(settings._turnOffMusic));
  EXPECT_GT(Gain(AudioMixer::Group::Music), 0.0f);

  settings._music->Press();
  EXPECT_EQ(Gain(AudioMixer::Group::Music), 0.0f) << "silent before the next frame";
  EXPECT_TRUE(!Shown(settings._turnOnMusic) && Shown(settings._turnOffMusic));
  // A reward sound ducks the music under its switch: it does not turn it back on.
  sounds->PlayAudio(4);
  sounds->PlayAudio(0);
  EXPECT_EQ(Gain(AudioMixer::Group::Music), 0.0f);
  settings._sound->Press();
  EXPECT_EQ(Gain(AudioMixer::Group::Effects), 0.0f);
  settings._vibration->Press();
  EXPECT_FALSE(settings.VibrationStatus());

  // The next run: a fresh mixer and preferences read from the file.
  OpenPreferences();
  // The mixer belongs to the engine, not the scene. Without this reset, the silence left by the
  // presses above would satisfy the checks below even if the load applied nothing.
  engine.Audio().Mixer().SetFloat("Music", 0.0f);
  engine.Audio().Mixer().SetFloat("Effects", 0.0f);
  engine.Scenes().LoadScene("Settings");
  Step();
  EXPECT_EQ(Gain(AudioMixer::Group::Music), 0.0f) << "the scene's sound manager applies the stored switch";
  EXPECT_EQ(Gain(AudioMixer::Group::Effects), 0.0f);
  OpenSettings();
  SettingPanel& again = *screens.Settings;
  EXPECT_FALSE(again.MusicStatus());
  EXPECT_FALSE(again.SoundStatus());
  EXPECT_FALSE(again.VibrationStatus());
  EXPECT_TRUE(Shown(again._turnOffMusic) && Shown(again._turnOffSound) && Shown(again._turnOffVibration));

  again._music->Press();
  // The same sound that left the gain at 0 while the music was off now halves it, from 1.0 to 0.5.
  EXPECT_FLOAT_EQ(Gain(AudioMixer::Group::Music), 1.0f);
  sounds->PlayAudio(4);
  EXPECT_NEAR(Gain(AudioMixer::Group::Music), 0.5f, 1e-3f) << "reward sounds still duck music that is on";
}

TEST_F(SettingScreensTest, ANameOfEighteenCharactersIsKeptAndANineteenthPutsTheLastOneBack) {
  OpenSettings();
  InputField& input = *screens.Settings->_textNameInputField;
  EXPECT_EQ(input.Text(), "Tester");
  // The "Ö" takes two bytes in UTF-8, so a limit that counted bytes would already refuse this
  // name.
  const std::string eighteen = "Ölaf the Builder 1";  // 18 characters, 19 bytes
  ASSERT_EQ(SettingPanel::CharacterCount(eighteen), 18u);
  input.SetText(eighteen);
  EXPECT_EQ(data->UserData.NameUser, eighteen);
  EXPECT_EQ(screens.Settings->_nameText->Text, eighteen);
  input.SetText(eighteen + "9");
  EXPECT_EQ(input.Text(), eighteen);
  EXPECT_EQ(data->UserData.NameUser, eighteen) << "the record has the last accepted name again";
  screens.Settings->_exit->Press();
  EXPECT_EQ(manager->Top()->ID(), 0);
}

TEST_F(SettingScreensTest, HomeSavesTheRecordAndGoesToTheMenuThroughTheLoadingScene) {
  OpenSettings();
  screens.Settings->_textNameInputField->SetText("Renamed");
  // Starts after the settings scene has loaded, so only the loads caused by the home button are
  // collected.
  LogCapture log;
  screens.Settings->_home->Press();
  // Read back before any frame runs, so the save has to happen within the press itself.
  const std::optional<UserData> saved = SaveSystem::LoadData<UserData>(DataManager::SaveFileName);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->NameUser, "Renamed");
  Step(8);
  EXPECT_EQ(scene().Name(), "Menu");
  std::vector<std::string> loaded;
  // Keeps the lines that begin with the 14-character prefix and cuts it off, leaving the scene
  // name.
  for (const auto& line : log.Lines())
    if (line.Text.rfind("Scene loaded: ", 0) == 0) loaded.push_back(line.Text.substr(14));
  EXPECT_EQ(loaded, (std::vector<std::string>{"Loading", "Menu"}));
}

TEST_F(SettingScreensTest, OnlyAGoodRatingOpensTheStoreAndMarksTheRecord) {
  struct Case {
    int stars;
    bool good;
  };
  // 3 and 4 sit on either side of the limit for a good rating; 0 sends the rating with no star
  // pressed.
  for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    // The rounds share one scene and one device, so the mark and the addresses of the round before
    // are wiped.
    data->UserData.HasRatingGame = false;
    device.Opened.clear();
    RunFor(2.1);
    data->_ratingPanel();
    RatingPanel& rating = *screens.Rating;
    ASSERT_EQ(manager->Top(), &rating);
    Button* stars[] = {rating._starOne, rating._starTwo, rating._starThree, rating._starFour, rating._starFive};
    // Star n is at index n - 1: for 4 stars, `_starFour` is pressed and four highlights must be
    // lit.
    if (c.stars > 0) stars[c.stars - 1]->Press();
    int lit = 0;
    for (const GameObject* star : rating._highlightStars) lit += star->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(lit, c.stars);
    rating._ratingGame->Press();
    EXPECT_EQ(manager->Top(), screens.Thanks) << "the thanks come whatever the stars";
    EXPECT_EQ(data->UserData.HasRatingGame, c.good);
    EXPECT_EQ(device.Opened, c.good ? std::vector<std::string>{"market://details?id=com.example.stonemere"}
                                    : std::vector<std::string>{});
    screens.Thanks->_exit->Press();
    ASSERT_EQ(manager->Stack().size(), 1u) << "the thanks go back to the home screen, closing the request too";
    EXPECT_EQ(manager->Top()->ID(), 0);
  }
}

TEST_F(SettingScreensTest, ARatingRequestBeforeTheHomeScreenIsUpComesOverIt) {
  // Called with no time run since SetUp, while home is still on its way. The stack must still end
  // up with home at the bottom and the request above it.
  data->_ratingPanel();
  RunFor(2.1);
  EXPECT_EQ(manager->Top(), screens.Rating);
  ASSERT_EQ(manager->Stack().size(), 2u);
  EXPECT_EQ(manager->Stack()[0]->ID(), 0);
}

// A player past the first level is asked at every start until a good rating; after one, never.
TEST_F(SettingScreensTest, AfterAGoodRatingTheStartDoesNotAskAgain) {
  for (const int stars : {3, 5}) {
    SCOPED_TRACE(stars);
    data->UserData.Level = 2;
    // Written to the file because the load builds a new data manager, which has to find level 2 in
    // the saved record.
    data->SavePlayerData();
    engine.Scenes().LoadScene("Settings");
    Step();
    // Half a second past the delay, so the request has had time to appear.
    RunFor(DataManager::RatingDelaySeconds + 0.5);
    ASSERT_EQ(manager->Top(), screens.Rating) << "an unrated player is asked";
    Button* picks[] = {screens.Rating->_starThree, screens.Rating->_starFive};
    // The comparison serves as the index: 3 stars gives 0 and `_starThree`, 5 stars gives 1 and
    // `_starFive`.
    picks[stars == 5]->Press();
    screens.Rating->_ratingGame->Press();
    screens.Thanks->_exit->Press();
    data->SavePlayerData();
    engine.Scenes().LoadScene("Settings");
    Step();
    RunFor(DataManager::RatingDelaySeconds + 0.5);
    // After 3 stars the request must be on top again; after 5 it must not.
    EXPECT_EQ(manager->Top() == screens.Rating, stars < 4);
    data->UserData.HasRatingGame = false;
  }
}

TEST_F(SettingScreensTest, TheRatingsBackButtonClosesEveryScreenAboveHome) {
  OpenSettings();
  data->_ratingPanel();
  // The request lies over the settings here, so one press has to close two screens. The rating is
  // never sent, so no address is opened.
  screens.Rating->_back->Press();
  ASSERT_EQ(manager->Stack().size(), 1u);
  EXPECT_EQ(manager->Top()->ID(), 0);
  EXPECT_TRUE(device.Opened.empty());
}

}  // namespace
}  // namespace Stonemere
