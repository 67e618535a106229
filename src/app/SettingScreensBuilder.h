#pragma once

namespace Stonemere {

class AdManager;
class DataManager;
class KeyboardMouseController;
class RatingPanel;
class SettingPanel;
class ThankRatingPanel;
class UIManager;

// The settings panel and the rating request with its thanks, registered in a scene's screen
// stack after the screens already there.
struct SettingScreens {
  UIManager* Manager = nullptr;  // the screen stack they are registered with
  SettingPanel* Settings = nullptr;
  RatingPanel* Rating = nullptr;
  ThankRatingPanel* Thanks = nullptr;

  static SettingScreens Build(UIManager& manager);
  // Escape opens the settings; the data manager's rating request opens the rating panel, whose
  // good rating marks the record; the settings reach the sound manager, the record and the
  // adverts (`ads` may be null).
  void Connect(DataManager& data, KeyboardMouseController& keys, AdManager* ads) const;
};

}  // namespace Stonemere
