/*
 * Turns a JSON file of layered recipes into a map of clips rendered in advance, so that Get is
 * only a lookup. Load reads the text, LoadText checks its structure, ReadLayer builds each layer
 * and SoundSynth renders the list. A failed check is thrown as a JsonFields error and caught in
 * LoadText, which then leaves the earlier sounds in place.
 */
#include "platform/audio/SoundLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/SoundSynth.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

SoundLayer ReadLayer(const JsonFields& entry) {
  SoundLayer layer;
  if (entry.Has("Wave")) {
    const auto& wave = entry.Json()["Wave"];
    if (!wave.is_string() || !SoundSynth::ParseWave(wave.get<std::string>(), layer.Shape))
      entry.Fail("Wave", "must be Sine, Square, Triangle, Saw or Noise");
  }
  for (auto [field, target] : {std::pair{"Start", &layer.Start}, {"Duration", &layer.Duration}, {"From", &layer.From},
                               {"To", &layer.To}, {"Volume", &layer.Volume}, {"Attack", &layer.Attack},
                               {"Release", &layer.Release}, {"Smooth", &layer.Smooth}})
    *target = entry.Get<float>(field, *target);
  // Without this, a layer that gives only From as 900 would glide down to the default 440 Hz
  // instead of holding its pitch.
  if (!entry.Has("To")) layer.To = layer.From;
  // The limits on Start and Duration also bound the buffer Render allocates: at most 60 + 60 = 120
  // s, or 5,292,000 samples.
  if (layer.Start < 0.0f || layer.Start > 60.0f) entry.Fail("Start", "must be 0..60 s");
  if (layer.Duration <= 0.0f || layer.Duration > 60.0f) entry.Fail("Duration", "must be more than 0 and at most 60 s");
  if (layer.Smooth < 0.0f || layer.Smooth > 0.99f) entry.Fail("Smooth", "must be 0..0.99");
  return layer;
}

}  // namespace

std::shared_ptr<const SoundLibrary> SoundLibrary::LoadContent() {
  auto library = std::make_shared<SoundLibrary>();
  std::string error;
  if (!library->Load(ContentFolder::File("sounds.json"), error)) Log::Error(error);
  return library;
}

bool SoundLibrary::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "Cannot read the sound file " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string(), error);
}

bool SoundLibrary::LoadText(const std::string& text, const std::string& fileName, std::string& error) {
  // Filled on the side and moved into _clips only when the whole file has passed, so an error half
  // way cannot leave a mixed set.
  std::map<std::string, AudioClipPtr> clips;
  try {
    const Json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    const auto sounds = document.find("Sounds");
    if (sounds == document.end() || !sounds->is_object()) root.Fail("Sounds", "is missing or not an object");
    const JsonFields named = root.Object("Sounds");
    // Each sound gets its own noise, the same on every load of the same file. The JSON object
    // iterates in key order, so adding a name shifts the seeds of the names after it.
    unsigned seed = 1;
    for (const auto& [name, layers] : sounds->items()) {
      if (!layers.is_array() || layers.empty()) named.Fail(name, "must be a non-empty list of layers");
      std::vector<SoundLayer> parsed;
      const JsonFields sound(*sounds, fileName, named.Path());
      for (std::size_t i = 0; i < layers.size(); ++i) parsed.push_back(ReadLayer(sound.Item(name.c_str(), i)));
      clips[name] = std::make_shared<AudioClip>(name, SoundSynth::Render(parsed, seed++));
    }
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  _clips = std::move(clips);
  // The new set may lack other names, so a name reported before may be reported once more.
  _reportedMissing.clear();
  return true;
}

AudioClipPtr SoundLibrary::Get(const std::string& name) const {
  const auto it = _clips.find(name);
  if (it != _clips.end()) return it->second;
  // Looking up a new name here adds it as false, which lets the first miss through to the warning.
  // An empty name gives null without one.
  if (!name.empty() && !_reportedMissing[name]) {
    _reportedMissing[name] = true;
    Log::Warning("There is no sound named \"" + name + "\"");
  }
  return nullptr;
}

}  // namespace Stonemere
