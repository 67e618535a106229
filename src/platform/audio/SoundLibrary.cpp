#include "platform/audio/SoundLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/SoundSynth.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/JsonNesting.h"
#include "platform/engine/Log.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

bool ReadNumber(const Json& layer, const char* field, float& value, std::string& error) {
  const auto it = layer.find(field);
  if (it == layer.end()) return true;
  if (!it->is_number()) {
    error = std::string("field ") + field + " must be a number";
    return false;
  }
  value = it->get<float>();
  return true;
}

bool ReadLayer(const Json& entry, SoundLayer& layer, std::string& error) {
  if (!entry.is_object()) {
    error = "a layer must be an object";
    return false;
  }
  if (const auto it = entry.find("Wave"); it != entry.end()) {
    if (!it->is_string() || !SoundSynth::ParseWave(it->get<std::string>(), layer.Shape)) {
      error = "Wave must be Sine, Square, Triangle, Saw or Noise";
      return false;
    }
  }
  for (auto [field, target] : {std::pair{"Start", &layer.Start}, {"Duration", &layer.Duration}, {"From", &layer.From},
                               {"To", &layer.To}, {"Volume", &layer.Volume}, {"Attack", &layer.Attack},
                               {"Release", &layer.Release}, {"Smooth", &layer.Smooth}})
    if (!ReadNumber(entry, field, *target, error)) return false;
  if (!entry.contains("To")) layer.To = layer.From;
  if (layer.Start < 0.0f || layer.Duration <= 0.0f || layer.Duration > 60.0f || layer.Start > 60.0f) {
    error = "Start must be 0..60 s and Duration more than 0 and at most 60 s";
    return false;
  }
  if (layer.Smooth < 0.0f || layer.Smooth > 0.99f) {
    error = "Smooth must be 0..0.99";
    return false;
  }
  return true;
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
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = "The sound file " + fileName + " " + problem;
    return false;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    error = "The sound file " + fileName + " is not valid JSON: " + e.what();
    return false;
  }
  const auto sounds = root.find("Sounds");
  if (!root.is_object() || sounds == root.end() || !sounds->is_object()) {
    error = "The sound file " + fileName + " has no \"Sounds\" object";
    return false;
  }
  std::map<std::string, AudioClipPtr> clips;
  unsigned seed = 1;
  for (const auto& [name, layers] : sounds->items()) {
    if (!layers.is_array() || layers.empty()) {
      error = "The sound file " + fileName + ": sound \"" + name + "\" must be a non-empty list of layers";
      return false;
    }
    std::vector<SoundLayer> parsed;
    for (const Json& entry : layers) {
      SoundLayer layer;
      std::string problem;
      if (!ReadLayer(entry, layer, problem)) {
        error = "The sound file " + fileName + ": sound \"" + name + "\": " + problem;
        return false;
      }
      parsed.push_back(layer);
    }
    clips[name] = std::make_shared<AudioClip>(name, SoundSynth::Render(parsed, seed++));
  }
  _clips = std::move(clips);
  _reportedMissing.clear();
  return true;
}

AudioClipPtr SoundLibrary::Get(const std::string& name) const {
  const auto it = _clips.find(name);
  if (it != _clips.end()) return it->second;
  if (!name.empty() && !_reportedMissing[name]) {
    _reportedMissing[name] = true;
    Log::Warning("There is no sound named \"" + name + "\"");
  }
  return nullptr;
}

}  // namespace Stonemere
