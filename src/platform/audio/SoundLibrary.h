#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace Stonemere {

// The game's sounds by name, synthesised from the recipes of a sound file (content/sounds.json):
// {"Sounds": {"click": [{"Wave": "Sine", "Start": 0, "Duration": 0.05, "From": 900, "To": 700,
//  "Volume": 0.4, "Attack": 0.002, "Release": 0.03, "Smooth": 0}], ...}}
class SoundLibrary {
 public:
  // Loads the library of the content folder (once, by whoever makes the engine, which hands it
  // to its audio); a bad file leaves it empty and logs what is wrong.
  static std::shared_ptr<const SoundLibrary> LoadContent();

  // Replaces the sounds with those of the file. False (and error set) on a bad file.
  bool Load(const std::filesystem::path& file, std::string& error);
  bool LoadText(const std::string& text, const std::string& fileName, std::string& error);

  // The clip of that name, or null (logged once per missing name).
  AudioClipPtr Get(const std::string& name) const;
  bool Has(const std::string& name) const { return _clips.count(name) != 0; }
  std::size_t Count() const { return _clips.size(); }

 private:
  std::map<std::string, AudioClipPtr> _clips;
  mutable std::map<std::string, bool> _reportedMissing;
};

}  // namespace Stonemere
