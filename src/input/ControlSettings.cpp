#include "input/ControlSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/Log.h"

namespace Stonemere {

ControlSettings ControlSettings::Load(const std::filesystem::path& file) {
  ControlSettings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  if (!AtomicFile::Read(file, text, error)) {
    Log::Warning("Cannot read the control settings " + file.string() + ": " + error);
    return settings;
  }
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    Log::Warning("The control settings " + file.string() + " " + problem + "; using the defaults");
    return settings;
  }
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Warning("The control settings " + file.string() + " are not a JSON object; using the defaults");
    return settings;
  }
  if (const auto it = root.find("mouseSensitivity"); it != root.end()) {
    if (it->is_number() && std::isfinite(it->get<double>()))
      settings.MouseSensitivity = std::clamp(it->get<float>(), MinSensitivity, MaxSensitivity);
    else
      Log::Warning("The control settings " + file.string() + ": \"mouseSensitivity\" is not a number; using 1");
  }
  if (const auto it = root.find("invertY"); it != root.end()) {
    if (it->is_boolean())
      settings.InvertY = it->get<bool>();
    else
      Log::Warning("The control settings " + file.string() + ": \"invertY\" is not true or false; using false");
  }
  return settings;
}

bool ControlSettings::Save(const std::filesystem::path& file) const {
  const nlohmann::json root = {{"mouseSensitivity", MouseSensitivity}, {"invertY", InvertY}};
  std::string error;
  if (AtomicFile::Write(file, root.dump(2) + "\n", error)) return true;
  Log::Error("Cannot save the control settings " + file.string() + ": " + error);
  return false;
}

}  // namespace Stonemere
