/*
 * Loads the three switches and the player's name, then wires the controls to them. A switch press
 * flips its flag, applies it to the sound manager where there is one to tell, stores it and
 * redraws the marks. Name edits go to the player record and are rolled back when too long.
 */
#include "ui/SettingPanel.h"

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "player/SoundManager.h"
#include "ui/UIManager.h"
#include "world/Loader.h"

namespace Stonemere {

void SettingPanel::Awake() {
  // The switches start as the player left them (all on the first time).
  if (const Preferences* preferences = GetScene().GetEngine().Services().Prefs) {
    // `true` is the value used when nothing is stored yet.
    _musicStatus = preferences->GetBool(SoundManager::MusicPreference, true);
    _soundStatus = preferences->GetBool(SoundManager::SoundPreference, true);
    _vibrationStatus = preferences->GetBool(VibrationPreference, true);
  }
  ShowMarks();
  // The saved name is the accepted one as it stands, whatever its length.
  if (Data) {
    if (_nameText) _nameText->Text = Data->UserData.NameUser;
    if (_textNameInputField) _textNameInputField->SetTextWithoutNotify(Data->UserData.NameUser);
  }
  if (_exit) _exit->OnClick.Add([this] { Exit(); });
  if (_home) _home->OnClick.Add([this] { Home(); });
  if (_music) _music->OnClick.Add([this] { ToggleMusic(); });
  if (_sound) _sound->OnClick.Add([this] { ToggleSound(); });
  if (_vibration) _vibration->OnClick.Add([this] { ToggleVibration(); });
  if (_textNameInputField) _textNameInputField->OnValueChanged.Add([this](const std::string& text) { NameChanged(text); });
}

void SettingPanel::OnChangeEnable() {
  if (ShowAdUnit) ShowAdUnit(AdPlacement, [] {});
  if (ShowBanner) ShowBanner(true);
}

void SettingPanel::OnChangeDisable() {
  if (ShowBanner) ShowBanner(false);
}

void SettingPanel::Exit() {
  if (_uiManager) _uiManager->PopUIToStack();
  PlayAudio.Invoke(ClickSound);
}

void SettingPanel::Home() {
  if (Data) {
    // Player data and world are both saved before the menu is requested, while the world being
    // left is still loaded.
    Data->SavePlayerData();
    Data->SaveWorld();
  }
  Loader::Load(GetScene().GetEngine().Scenes(), Loader::Scene::Menu);
  PlayAudio.Invoke(ClickSound);
  if (ShowBanner) ShowBanner(false);
}

void SettingPanel::ToggleMusic() {
  _musicStatus = !_musicStatus;
  // The flag becomes a full or zero volume; there is no level in between.
  if (Sounds) Sounds->AdjustMusic(_musicStatus ? 1.0f : 0.0f);
  Store(SoundManager::MusicPreference, _musicStatus);
  ShowMarks();
}

void SettingPanel::ToggleSound() {
  _soundStatus = !_soundStatus;
  if (Sounds) Sounds->AdjustSound(_soundStatus ? 1.0f : 0.0f);
  Store(SoundManager::SoundPreference, _soundStatus);
  ShowMarks();
}

// Kept for the devices that vibrate; the desktop has nothing to switch.
void SettingPanel::ToggleVibration() {
  _vibrationStatus = !_vibrationStatus;
  Store(VibrationPreference, _vibrationStatus);
  ShowMarks();
}

void SettingPanel::NameChanged(const std::string& text) {
  // The record gets the text before its length is checked. With 18 characters accepted, typing a
  // 19th stores 19 for a moment; the rollback below re-enters this method with the old 18, which
  // pass the check and overwrite the record.
  if (Data) Data->UpdateNameUser(text);
  if (CharacterCount(text) <= MaxNameCharacters) {
    if (_nameText) _nameText->Text = text;
    return;
  }
  // Putting the last accepted name back notifies again, which hands it to the record.
  if (_nameText && _textNameInputField) _textNameInputField->SetText(_nameText->Text);
}

void SettingPanel::ShowMarks() {
  // Each switch has an on mark and an off mark driven by opposite values, so one of the two shows
  // at a time.
  const auto show = [](GameObject* mark, bool visible) {
    if (mark) mark->SetActive(visible);
  };
  show(_turnOnMusic, _musicStatus);
  show(_turnOffMusic, !_musicStatus);
  show(_turnOnSound, _soundStatus);
  show(_turnOffSound, !_soundStatus);
  show(_turnOnVibration, _vibrationStatus);
  show(_turnOffVibration, !_vibrationStatus);
}

void SettingPanel::Store(const char* key, bool value) {
  Preferences* preferences = GetScene().GetEngine().Services().Prefs;
  // Without a preferences service the switch still works for this run but is not kept.
  if (!preferences) return;
  preferences->SetBool(key, value);
  preferences->Save();
}

std::size_t SettingPanel::CharacterCount(const std::string& text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so only the first byte of a
  // character counts. An accented letter stored as C3 A9 adds one: C3 masks to C0 and counts, A9
  // masks to 80 and does not.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace Stonemere
