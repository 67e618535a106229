// The player's settings files in the data folder: controls.json and render.json. The first
// byte picks the file, the rest is its text.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "input/ControlSettings.h"
#include "platform/render/RenderSettings.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("stonemere-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  if (data[0] % 2 == 0) {
    // Whatever the file says, the look speed stays in its range.
    const ControlSettings controls = ControlSettings::Load(file);
    if (!(controls.MouseSensitivity >= ControlSettings::MinSensitivity &&
          controls.MouseSensitivity <= ControlSettings::MaxSensitivity))
      __builtin_trap();
  } else {
    RenderSettings display;
    std::string error;
    if (!display.Load(file, error) && error.find(file.filename().string()) == std::string::npos) __builtin_trap();
    if (display.ViewDistance < 2 || display.ViewDistance > 32 || !(display.FieldOfView >= 40.0f) ||
        !(display.FieldOfView <= 110.0f))
      __builtin_trap();
  }
  return 0;
}
