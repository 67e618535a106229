/*
 * Builds a controller from JSON text and rejects bad input while loading, so that Animator can
 * rely on the result. ParseInto reads parameters, clips, states, the default state and then
 * transitions, an order that matters because later sections name entries of earlier ones. A failed
 * check throws JsonFields::Error, which Parse turns into a message and a null result. The lookups
 * used for these checks are the same ones Animator uses while playing.
 */
#include "platform/anim/AnimatorController.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

// A missing type counts as Float, but an unknown one is an error. Fail throws, so nothing is
// returned after it.
AnimatorParameterType ParseType(const JsonFields& p) {
  const std::string text = p.Get<std::string>("Type", "Float");
  if (text == "Float") return AnimatorParameterType::Float;
  if (text == "Int") return AnimatorParameterType::Int;
  if (text == "Bool") return AnimatorParameterType::Bool;
  if (text == "Trigger") return AnimatorParameterType::Trigger;
  p.Fail("Type", "must be Float, Int, Bool or Trigger, not \"" + text + "\"");
}

AnimatorCondition::Mode ParseMode(const JsonFields& condition) {
  using M = AnimatorCondition::Mode;
  const std::string text = condition.Get<std::string>("Mode", "If");
  if (text == "If") return M::If;
  if (text == "IfNot") return M::IfNot;
  if (text == "Greater") return M::Greater;
  if (text == "Less") return M::Less;
  if (text == "Equals") return M::Equals;
  if (text == "NotEqual") return M::NotEqual;
  condition.Fail("Mode", "must be If, IfNot, Greater, Less, Equals or NotEqual, not \"" + text + "\"");
}

// A key is [time, x, y, z, pitch, yaw, roll].
AnimationTrack::Key ParseKey(const JsonFields& track, std::size_t index) {
  const Json& key = track.Array("Keys")[index];
  const std::string path = track.PathOf("Keys") + "[" + std::to_string(index) + "]";
  // The size is checked before the loop below reads seven entries.
  if (!key.is_array() || key.size() != 7) JsonFields::Fail(track.File(), path, "must be [time, x, y, z, pitch, yaw, roll]");
  float v[7];
  for (std::size_t i = 0; i < 7; ++i) v[i] = track.As<float>(key[i], path);
  return {v[0], {v[1], v[2], v[3]}, {v[4], v[5], v[6]}};
}

std::shared_ptr<AnimationClip> ParseClip(const JsonFields& entry) {
  auto clip = std::make_shared<AnimationClip>();
  clip->Name = entry.Get<std::string>("Name", "");
  if (clip->Name.empty()) entry.Fail("Name", "is missing");
  clip->Length = entry.Get<float>("Length", 1.0f);
  // Animator::Advance divides by the length to get normalised time, so zero must not get through.
  if (clip->Length <= 0.0f) entry.Fail("Length", "must be longer than 0 s");
  clip->Loop = entry.Get<bool>("Loop", true);
  for (std::size_t i = 0; i < entry.Count("Tracks"); ++i) {
    const JsonFields track = entry.Item("Tracks", i);
    AnimationTrack t;
    t.Path = track.Get<std::string>("Path", "");
    if (!track.Has("Keys")) track.Fail("Keys", "is missing");
    for (std::size_t k = 0; k < track.Count("Keys"); ++k) t.Keys.push_back(ParseKey(track, k));
    // AnimationTrack::Sample scans forward and stops at the first key not before the time, so
    // unsorted keys would give wrong poses. Equal times are accepted.
    for (std::size_t k = 1; k < t.Keys.size(); ++k)
      if (t.Keys[k].Time < t.Keys[k - 1].Time) track.Fail("Keys", "must be in time order");
    clip->Tracks.push_back(std::move(t));
  }
  for (std::size_t i = 0; i < entry.Count("Events"); ++i) {
    const JsonFields e = entry.Item("Events", i);
    const float time = e.Get<float>("Time", 0.0f, 0.0f, 1.0f);
    clip->Events.push_back({time, e.Get<std::string>("Function", "")});
  }
  return clip;
}

void ParseInto(const JsonFields& root, AnimatorController& c) {
  for (std::size_t i = 0; i < root.Count("Parameters"); ++i) {
    const JsonFields p = root.Item("Parameters", i);
    c.Parameters.push_back({p.Get<std::string>("Name", ""), ParseType(p), p.Get<float>("Default", 0.0f)});
  }
  std::map<std::string, std::shared_ptr<AnimationClip>> clips;
  for (std::size_t i = 0; i < root.Count("Clips"); ++i) {
    auto clip = ParseClip(root.Item("Clips", i));
    // A later clip with the same name replaces the earlier one.
    clips[clip->Name] = clip;
  }
  if (!root.Has("States")) root.Fail("States", "is missing");
  for (std::size_t i = 0; i < root.Count("States"); ++i) {
    const JsonFields s = root.Item("States", i);
    AnimatorState state;
    state.Name = s.Get<std::string>("Name", "");
    if (state.Name.empty()) s.Fail("Name", "is missing");
    // Stored once here, so that finding a state compares integers instead of hashing each state's
    // name again.
    state.Hash = AnimatorController::Hash(state.Name);
    state.Speed = s.Get<float>("Speed", 1.0f);
    const std::string clip = s.Get<std::string>("Clip", "");
    if (!clip.empty()) {
      if (!clips.count(clip)) s.Fail("Clip", "names the unknown clip \"" + clip + "\"");
      // States naming the same clip share one object; each keeps it alive after this map is gone.
      state.Clip = clips[clip];
    }
    c.States.push_back(std::move(state));
  }
  if (c.States.empty()) root.Fail("States", "must hold at least one state");
  // Without a "Default" entry the first listed state is used, which is why an empty list is
  // refused just above.
  c.DefaultState = root.Get<std::string>("Default", c.States.front().Name);
  if (!c.FindState(c.DefaultState)) root.Fail("Default", "names the unknown state \"" + c.DefaultState + "\"");
  for (std::size_t i = 0; i < root.Count("Transitions"); ++i) {
    const JsonFields t = root.Item("Transitions", i);
    AnimatorTransition transition;
    transition.From = t.Get<std::string>("From", "Any");
    transition.To = t.Get<std::string>("To", "");
    // Checked now because Animator::Begin ignores a null state: a misspelt target would otherwise
    // use up its triggers and lead nowhere.
    if (!c.FindState(transition.To)) t.Fail("To", "names the unknown state \"" + transition.To + "\"");
    // "Any" is reserved as a source and matches whichever state is current, so it needs no state
    // of that name.
    if (transition.From != "Any" && !c.FindState(transition.From))
      t.Fail("From", "names the unknown state \"" + transition.From + "\"");
    transition.Duration = t.Get<float>("Duration", 0.1f);
    // The presence of the field switches this on, not its value, so an ExitTime of 0 still counts.
    // The default of 1 read below has no effect when the field is absent.
    transition.HasExitTime = t.Has("ExitTime");
    transition.ExitTime = t.Get<float>("ExitTime", 1.0f);
    for (std::size_t k = 0; k < t.Count("Conditions"); ++k) {
      const JsonFields cond = t.Item("Conditions", k);
      AnimatorCondition condition{cond.Get<std::string>("Parameter", ""), ParseMode(cond), cond.Get<float>("Threshold", 0.0f)};
      // Animator::GetFloat reads an unknown name as 0, so a misspelt parameter would go unnoticed
      // during play.
      if (!c.FindParameter(condition.Parameter))
        cond.Fail("Parameter", "names the unknown parameter \"" + condition.Parameter + "\"");
      transition.Conditions.push_back(condition);
    }
    c.Transitions.push_back(std::move(transition));
  }
}

}  // namespace

// 32-bit FNV-1a: each byte is xored in, then the hash is multiplied. Unsigned arithmetic wraps on
// overflow where a signed int would be undefined, and unsigned char keeps bytes above 127 from
// being sign-extended.
int AnimatorController::Hash(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
  return int(h);
}

// The first match wins, so a second state with the same name cannot be reached through this
// lookup. The pointer refers into States and goes stale if that vector grows.
const AnimatorState* AnimatorController::FindState(int hash) const {
  for (const AnimatorState& s : States)
    if (s.Hash == hash) return &s;
  return nullptr;
}

// Names are compared only by hash, so two different names with equal hashes would count as the
// same state.
const AnimatorState* AnimatorController::FindState(const std::string& name) const { return FindState(Hash(name)); }

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const AnimatorParameter& p : Parameters)
    if (p.Name == name) return &p;
  return nullptr;
}

// Only a file that cannot be opened is reported here; errors in its content come from Parse, with
// the file name passed along for the message. On success `error` is left untouched.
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
  auto controller = std::make_shared<AnimatorController>();
  try {
    const Json document = JsonFields::Parse(text, fileName);
    // If this throws halfway, the partly filled controller is dropped and the caller gets null,
    // never an incomplete one.
    ParseInto(JsonFields::Root(document, fileName), *controller);
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return nullptr;
  }
  return controller;
}

}  // namespace Stonemere
