#include "platform/anim/AnimatorController.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/JsonNesting.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

struct FileError {
  std::string Text;
};
[[noreturn]] void Fail(const std::string& text) { throw FileError{text}; }

const Json& Need(const Json& object, const char* field) {
  const auto it = object.find(field);
  if (it == object.end()) Fail(std::string("missing field ") + field);
  return *it;
}

template <class T>
T Get(const Json& object, const char* field, T fallback) {
  const auto it = object.find(field);
  if (it == object.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const Json::exception&) {
    Fail(std::string("field ") + field + " has the wrong type");
  }
}

AnimatorParameterType ParseType(const std::string& text) {
  if (text == "Float") return AnimatorParameterType::Float;
  if (text == "Int") return AnimatorParameterType::Int;
  if (text == "Bool") return AnimatorParameterType::Bool;
  if (text == "Trigger") return AnimatorParameterType::Trigger;
  Fail("parameter type must be Float, Int, Bool or Trigger, not \"" + text + "\"");
}

AnimatorCondition::Mode ParseMode(const std::string& text) {
  using M = AnimatorCondition::Mode;
  if (text == "If") return M::If;
  if (text == "IfNot") return M::IfNot;
  if (text == "Greater") return M::Greater;
  if (text == "Less") return M::Less;
  if (text == "Equals") return M::Equals;
  if (text == "NotEqual") return M::NotEqual;
  Fail("condition mode must be If, IfNot, Greater, Less, Equals or NotEqual, not \"" + text + "\"");
}

// A key is [time, x, y, z, pitch, yaw, roll].
AnimationTrack::Key ParseKey(const Json& key) {
  if (!key.is_array() || key.size() != 7) Fail("a key must be [time, x, y, z, pitch, yaw, roll]");
  float v[7];
  for (std::size_t i = 0; i < 7; ++i) {
    if (!key[i].is_number()) Fail("a key must hold 7 numbers");
    v[i] = key[i].get<float>();
  }
  return {v[0], {v[1], v[2], v[3]}, {v[4], v[5], v[6]}};
}

std::shared_ptr<AnimationClip> ParseClip(const Json& entry) {
  auto clip = std::make_shared<AnimationClip>();
  clip->Name = Get<std::string>(entry, "Name", "");
  if (clip->Name.empty()) Fail("a clip needs a Name");
  clip->Length = Get<float>(entry, "Length", 1.0f);
  if (clip->Length <= 0.0f) Fail("clip " + clip->Name + " must be longer than 0 s");
  clip->Loop = Get<bool>(entry, "Loop", true);
  for (const Json& track : Get<Json>(entry, "Tracks", Json::array())) {
    AnimationTrack t;
    t.Path = Get<std::string>(track, "Path", "");
    for (const Json& key : Need(track, "Keys")) t.Keys.push_back(ParseKey(key));
    for (std::size_t i = 1; i < t.Keys.size(); ++i)
      if (t.Keys[i].Time < t.Keys[i - 1].Time) Fail("keys of " + clip->Name + "/" + t.Path + " must be in time order");
    clip->Tracks.push_back(std::move(t));
  }
  for (const Json& e : Get<Json>(entry, "Events", Json::array())) {
    const float time = Get<float>(e, "Time", 0.0f);
    if (time < 0.0f || time > 1.0f) Fail("event times of " + clip->Name + " are normalised, 0..1");
    clip->Events.push_back({time, Get<std::string>(e, "Function", "")});
  }
  return clip;
}

void ParseInto(const Json& root, AnimatorController& c) {
  if (!root.is_object()) Fail("the file must hold an object");
  for (const Json& p : Get<Json>(root, "Parameters", Json::array()))
    c.Parameters.push_back({Get<std::string>(p, "Name", ""), ParseType(Get<std::string>(p, "Type", "Float")),
                            Get<float>(p, "Default", 0.0f)});
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;
  for (const Json& entry : Get<Json>(root, "Clips", Json::array())) {
    auto clip = ParseClip(entry);
    clips[clip->Name] = clip;
  }
  for (const Json& s : Need(root, "States")) {
    AnimatorState state;
    state.Name = Get<std::string>(s, "Name", "");
    if (state.Name.empty()) Fail("a state needs a Name");
    state.Hash = AnimatorController::Hash(state.Name);
    state.Speed = Get<float>(s, "Speed", 1.0f);
    const std::string clip = Get<std::string>(s, "Clip", "");
    if (!clip.empty()) {
      if (!clips.count(clip)) Fail("state " + state.Name + " names the unknown clip " + clip);
      state.Clip = clips[clip];
    }
    c.States.push_back(std::move(state));
  }
  if (c.States.empty()) Fail("there must be at least one state");
  c.DefaultState = Get<std::string>(root, "Default", c.States.front().Name);
  if (!c.FindState(c.DefaultState)) Fail("the default state " + c.DefaultState + " does not exist");
  for (const Json& t : Get<Json>(root, "Transitions", Json::array())) {
    AnimatorTransition transition;
    transition.From = Get<std::string>(t, "From", "Any");
    transition.To = Get<std::string>(t, "To", "");
    if (!c.FindState(transition.To)) Fail("a transition leads to the unknown state \"" + transition.To + "\"");
    if (transition.From != "Any" && !c.FindState(transition.From))
      Fail("a transition starts at the unknown state \"" + transition.From + "\"");
    transition.Duration = Get<float>(t, "Duration", 0.1f);
    transition.HasExitTime = t.contains("ExitTime");
    transition.ExitTime = Get<float>(t, "ExitTime", 1.0f);
    for (const Json& cond : Get<Json>(t, "Conditions", Json::array())) {
      AnimatorCondition condition{Get<std::string>(cond, "Parameter", ""),
                                  ParseMode(Get<std::string>(cond, "Mode", "If")), Get<float>(cond, "Threshold", 0.0f)};
      if (!c.FindParameter(condition.Parameter)) Fail("a condition tests the unknown parameter \"" + condition.Parameter + "\"");
      transition.Conditions.push_back(condition);
    }
    c.Transitions.push_back(std::move(transition));
  }
}

}  // namespace

int AnimatorController::Hash(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  return int(h);
}

const AnimatorState* AnimatorController::FindState(int hash) const {
  for (const AnimatorState& s : States)
    if (s.Hash == hash) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const { return FindState(Hash(name)); }

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const AnimatorParameter& p : Parameters)
    if (p.Name == name) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "Cannot read the animation file " + file.string();
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& fileName,
                                                              std::string& error) {
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = "The animation file " + fileName + ": " + problem;
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  try {
    ParseInto(Json::parse(text), *controller);
  } catch (const Json::exception& e) {
    error = "The animation file " + fileName + " is not valid: " + e.what();
    return nullptr;
  } catch (const FileError& e) {
    error = "The animation file " + fileName + ": " + e.Text;
    return nullptr;
  }
  return controller;
}

}  // namespace Stonemere
