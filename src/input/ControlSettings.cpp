/*
 * Reads and writes the look settings as JSON. Loading starts from the defaults and replaces each
 * field on its own, so one bad value costs only that field, while an unreadable or malformed file
 * leaves all the defaults; saving reports failure by log and return value.
 */
#include "input/ControlSettings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"

namespace Stonemere {

namespace {
std::string ShortestText(float value) {
  char text[32];
  // Without a precision, to_chars writes the fewest digits that read back as the same float. It
  // adds no terminating null, so the end pointer sets the string's length.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
}  // namespace

ControlSettings ControlSettings::Load(const std::filesystem::path& file) {
  ControlSettings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  if (!AtomicFile::Read(file, text, error)) {
    Log::Warning("Cannot read the control settings " + file.string() + ": " + error);
    return settings;
  }
  nlohmann::json root;
  try {
    root = JsonFields::Parse(text, file.string());
    JsonFields::Root(root, file.string());
  } catch (const JsonFields::Error& e) {
    Log::Warning("The control settings " + std::string(e.what()) + "; using the defaults");
    return settings;
  }
  if (const auto it = root.find("mouseSensitivity"); it != root.end()) {
    if (it->is_number() && std::isfinite(it->get<double>())) {
      const double asked = it->get<double>();
      // 0.05 in the file is the float 0.05 here, not below it.
      const bool outside = (asked < double(MinSensitivity) && float(asked) != MinSensitivity) || asked > double(MaxSensitivity);
      // A value already known to be outside needs only a comparison with 1 to tell which limit it
      // passed: 20 becomes 10 and 0.01 becomes 0.05.
      settings.MouseSensitivity = outside ? (asked > 1.0 ? MaxSensitivity : MinSensitivity) : float(asked);
      if (outside)
        Log::Warning("The control settings " + file.string() + ": \"mouseSensitivity\" " + it->dump() +
                     " is outside 0.05 to 10; using " + ShortestText(settings.MouseSensitivity));
    } else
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
  // The float is widened to a double here, so 0.05 is written as 0.05000000074505806; loading
  // narrows it back to the same float.
  const nlohmann::json root = {{"mouseSensitivity", MouseSensitivity}, {"invertY", InvertY}};
  std::string error;
  if (AtomicFile::Write(file, root.dump(2) + "\n", error)) return true;
  Log::Error("Cannot save the control settings " + file.string() + ": " + error);
  return false;
}

}  // namespace Stonemere
