/*
 * Turns the slot list into one line of JSON and back. Load gives either the whole list or an empty
 * one, never a part of it. Save and SaveOn share Text and Write, the first writing on the calling
 * thread and the second through the worker.
 */
#include "ui/ToolBarSettings.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/SaveSlots.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"

namespace Stonemere {

namespace {
bool IsSlotValue(const nlohmann::json& value) {
  if (!value.is_number_integer()) return false;
  // Read as 64 bits so that 2147483648 is refused here and not wrapped by Load's cast to int.
  const std::int64_t id = value.get<std::int64_t>();
  return id >= ToolBarSettings::Empty && id <= std::numeric_limits<std::int32_t>::max();
}
}  // namespace

ToolBarSettings ToolBarSettings::Load(const std::filesystem::path& file) {
  ToolBarSettings settings;
  std::error_code ec;
  // With the error code this does not throw; a check that fails is treated like a missing file,
  // without a warning.
  if (!std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  if (!AtomicFile::Read(file, text, error)) {
    Log::Warning("Cannot read the tool bar " + file.string() + ": " + error + "; the slots start empty");
    return settings;
  }
  nlohmann::json root;
  try {
    root = JsonFields::Parse(text, file.string());
    const JsonFields fields = JsonFields::Root(root, file.string());
    if (!fields.Has("Slots")) fields.Fail("Slots", "is missing");
    fields.Array("Slots");
  } catch (const JsonFields::Error& e) {
    Log::Warning("The tool bar " + std::string(e.what()) + "; the slots start empty");
    return settings;
  }
  for (const nlohmann::json& slot : root["Slots"]) {
    if (!IsSlotValue(slot)) {
      Log::Warning("The tool bar " + file.string() + ": " + slot.dump() + " is not an item id or -1; the slots start empty");
      // Drops the slots already read: [0, 4, "x"] gives no slots, not 0 and 4.
      return {};
    }
    settings.Slots.push_back(int(slot.get<std::int64_t>()));
  }
  return settings;
}

std::string ToolBarSettings::Text() const {
  const nlohmann::json root = {{"Slots", Slots}};
  return root.dump() + "\n";
}

bool ToolBarSettings::Write(const std::filesystem::path& file, const std::string& text) {
  std::string error;
  if (AtomicFile::Write(file, text, error)) return true;
  Log::Error("Cannot save the tool bar " + file.string() + ": " + error);
  return false;
}

bool ToolBarSettings::Save(const std::filesystem::path& file) const { return Write(file, Text()); }

// Like the record's, a failed write is logged where it happens (the log takes lines from any
// thread) and the next change writes again.
void ToolBarSettings::SaveOn(SaveWorker& worker, const std::filesystem::path& file) const {
  // The job owns copies of the path and text, so it does not touch this object, which in the tool
  // bar is a local gone before the job may run.
  worker.Submit(SaveSlots::ToolBar, [file, text = Text()] { Write(file, text); });
}

}  // namespace Stonemere
