#pragma once
#include <filesystem>

namespace Stonemere {

// The player's desktop look settings, kept in "controls.json" in the data folder:
//   { "mouseSensitivity": 1.0, "invertY": false }
struct ControlSettings {
  static constexpr const char* FileName = "controls.json";
  static constexpr float MinSensitivity = 0.05f;
  static constexpr float MaxSensitivity = 10.0f;

  float MouseSensitivity = 1.0f;
  bool InvertY = false;

  // The settings in `file`; a missing file gives the defaults, a bad one the defaults with a
  // warning naming the file and the fault (the file itself is left as it is).
  static ControlSettings Load(const std::filesystem::path& file);
  bool Save(const std::filesystem::path& file) const;
};

}  // namespace Stonemere
