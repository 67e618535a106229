#pragma once
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DataManager;
class GameObject;
class InputField;
class Label;
class SoundManager;

// The settings over the world: music, sound and vibration switches, the player's name, back to
// the menu. The switches apply at once and are kept in the stored preferences, so the next scene
// and the next run start with them.
class SettingPanel : public UIStack {
 public:
  static constexpr const char* AdPlacement = "Pause";
  static constexpr const char* VibrationPreference = "VibrationOn";
  // Longer names are refused as they are typed: the input goes back to the last accepted one.
  static constexpr std::size_t MaxNameCharacters = 18;
  static constexpr int ClickSound = 0;

  // Scene-authored.
  Button* _home = nullptr;
  Button* _exit = nullptr;
  Button* _sound = nullptr;
  Button* _music = nullptr;
  Button* _vibration = nullptr;
  GameObject* _turnOnMusic = nullptr;
  GameObject* _turnOffMusic = nullptr;
  GameObject* _turnOnSound = nullptr;
  GameObject* _turnOffSound = nullptr;
  GameObject* _turnOnVibration = nullptr;
  GameObject* _turnOffVibration = nullptr;
  InputField* _textNameInputField = nullptr;
  Label* _nameText = nullptr;

  // The calls into other subsystems (the scene connects them; unconnected ones do nothing).
  DataManager* Data = nullptr;
  SoundManager* Sounds = nullptr;
  std::function<void(const std::string& placement, std::function<void()> done)> ShowAdUnit;
  std::function<void(bool shown)> ShowBanner;
  Event<int> PlayAudio;

  bool MusicStatus() const { return _musicStatus; }
  bool SoundStatus() const { return _soundStatus; }
  bool VibrationStatus() const { return _vibrationStatus; }

  void Awake() override;
  void OnChangeEnable() override;
  void OnChangeDisable() override;

  // UTF-8 characters, not bytes: a name of accented letters gets as many as any other.
  static std::size_t CharacterCount(const std::string& text);

 private:
  void Exit();
  void Home();
  void ToggleMusic();
  void ToggleSound();
  void ToggleVibration();
  void NameChanged(const std::string& text);
  void ShowMarks();
  void Store(const char* key, bool value);

  bool _musicStatus = true;
  bool _soundStatus = true;
  bool _vibrationStatus = true;
};

}  // namespace Stonemere
