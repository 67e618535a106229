#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Stonemere {

class SaveWorker;

// What the tool bar's slots hold, kept across restarts in "toolbar.json" beside the save:
//   { "Slots": [0, -1, 4, -1, -1] }   (an item id per slot, -1 for an empty one)
// The player record has a tool-bar field of four ids, but the bar has more slots than that and
// the record's text form is fixed, so the slots live in this small file of their own.
struct ToolBarSettings {
  static constexpr const char* FileName = "toolbar.json";
  static constexpr int Empty = -1;

  std::vector<int> Slots;

  // The slots in `file`; a missing file gives none, a bad one none with a warning naming the
  // file and the fault.
  static ToolBarSettings Load(const std::filesystem::path& file);
  // Writes at once; a failure is logged naming the file.
  bool Save(const std::filesystem::path& file) const;
  // The same write on the save worker: the text is made now, the newest waiting one is written.
  void SaveOn(SaveWorker& worker, const std::filesystem::path& file) const;

 private:
  std::string Text() const;
  static bool Write(const std::filesystem::path& file, const std::string& text);
};

}  // namespace Stonemere
