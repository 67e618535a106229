/*
 * Runs a state machine on normalised clip time and writes the blended pose to the parts below the
 * object. Advance sets the order: choose a transition, move the current state's time, fire its
 * events, work out root motion, then step the state being faded in, pose, and finish the fade.
 * Parameters of all types are floats in one map, which the setters write and the transition
 * conditions read. The state pointers belong to the controller last started, so Advance, Play and
 * the setters call EnsureStarted first.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/math/Mathf.h"

namespace Stonemere {

namespace {

// A loop keeps only the fraction, so 2.25 on a 2 s clip gives 0.5 s. Other clips hold their end
// once past 1.
float ClipTime(const AnimatorState& state, float normalized) {
  if (!state.Clip) return 0.0f;
  const float n = state.Clip->Loop ? normalized - std::floor(normalized) : std::fmin(normalized, 1.0f);
  return n * state.Clip->Length;
}

const AnimationTrack* FindTrack(const AnimatorState* state, const std::string& path) {
  if (!state || !state->Clip) return nullptr;
  for (const AnimationTrack& t : state->Clip->Tracks)
    if (t.Path == path) return &t;
  return nullptr;
}

}  // namespace

void Animator::OnEnable() {
  // Looked for once: the receiver is wired with the model, before it wakes.
  _rootMotionReceiver = nullptr;
  _rootMotionComponent = nullptr;
  for (const auto& c : GetGameObject().Components())
    if (auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get())) {
      // The loop goes on after a match, so of several receivers the last in component order is
      // kept.
      _rootMotionReceiver = receiver;
      _rootMotionComponent = c.get();
    }
  GetScene().GetEngine().Animation().Add(*this);
}
void Animator::OnDisable() { GetScene().GetEngine().Animation().Remove(*this); }

// Starts over from the default state when the controller pointer has changed. Without this,
// _current and _next would still point into the old controller's states.
void Animator::EnsureStarted() {
  if (Controller.get() == _startedWith) return;
  _startedWith = Controller.get();
  _values.clear();
  _parts.clear();
  _current = _next = nullptr;
  _time = 0.0f;
  _hasLastRoot = false;
  if (!Controller) return;
  for (const AnimatorParameter& p : Controller->Parameters) _values[p.Name] = p.Default;
  _current = Controller->FindState(Controller->DefaultState);
}

// A name the controller does not declare gets an entry starting at 0 rather than an error.
float& Animator::Value(const std::string& name) {
  EnsureStarted();
  return _values[name];
}

void Animator::SetFloat(const std::string& name, float value) { Value(name) = value; }
void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  float& current = Value(name);
  // The damping carries its velocity from call to call, so one is kept per parameter name.
  current = Mathf::SmoothDamp(current, value, _dampVelocities[name], dampTime, deltaTime);
}

void Animator::SetBool(const std::string& name, bool value) { Value(name) = value ? 1.0f : 0.0f; }
// Stays raised across frames until ConsumeTriggers lowers it, when a transition that tests it is
// taken.
void Animator::SetTrigger(const std::string& name) { Value(name) = 1.0f; }
void Animator::ResetTrigger(const std::string& name) { Value(name) = 0.0f; }

float Animator::GetFloat(const std::string& name) const {
  const auto it = _values.find(name);
  return it == _values.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  EnsureStarted();
  if (layer != 0 || !Controller) return;
  const AnimatorState* state = Controller->FindState(stateHash);
  if (!state) return;
  _current = state;
  _next = nullptr;
  _time = normalizedTime;
  // The jump between poses must not count as motion, so the next MoveRoot only records a new
  // starting point.
  _hasLastRoot = false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer != 0 || !_current) return {};
  return {_current->Hash, _time, _current->Clip ? _current->Clip->Length : 0.0f};
}

// Every condition must hold. An empty list passes, which lets a transition depend on its exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using M = AnimatorCondition::Mode;
  for (const AnimatorCondition& c : t.Conditions) {
    const float v = GetFloat(c.Parameter);
    const bool holds = c.Test == M::If        ? v != 0.0f
                       : c.Test == M::IfNot   ? v == 0.0f
                       : c.Test == M::Greater ? v > c.Threshold
                       : c.Test == M::Less    ? v < c.Threshold
                       : c.Test == M::Equals  ? v == c.Threshold
                                              : v != c.Threshold;
    if (!holds) return false;
  }
  return true;
}

// The value map cannot tell a trigger from a bool, so the declared type is looked up and other
// parameters keep their values.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.Conditions)
    if (const AnimatorParameter* p = Controller->FindParameter(c.Parameter); p && p->Type == AnimatorParameterType::Trigger)
      _values[c.Parameter] = 0.0f;
}

// The first passing transition in the controller's order wins. None is considered during a fade,
// so a fade always runs to its end unless Play or a new controller cuts it short.
void Animator::CheckTransitions() {
  if (_next) return;
  for (const AnimatorTransition& t : Controller->Transitions) {
    const bool fromAny = t.From == "Any";
    // An "Any" transition skips its own target; otherwise it would restart that state for as long
    // as its conditions hold.
    if (fromAny ? t.To == _current->Name : t.From != _current->Name) continue;
    // The time is not wrapped: with an ExitTime of 0.8, a looping state at 1.3 is past it too.
    if (t.HasExitTime && _time < t.ExitTime) continue;
    if (!t.HasExitTime && t.Conditions.empty()) continue;
    if (!ConditionsHold(t)) continue;
    ConsumeTriggers(t);
    Begin(Controller->FindState(t.To), t.Duration);
    return;
  }
}

void Animator::Begin(const AnimatorState* state, float duration) {
  if (!state) return;
  // A cut without a fade. Only positive durations get past here, so Pose can divide by
  // _fadeDuration.
  if (duration <= 0.0f || !_current) {
    _current = state;
    _time = 0.0f;
    _hasLastRoot = false;
    return;
  }
  _next = state;
  _nextTime = 0.0f;
  _fade = 0.0f;
  _fadeDuration = duration;
}

// Covers the times after `from` up to and including `to`, so a marker on the border of two steps
// fires once. In a loop, a step from 0.9 to 1.1 tries cycles 0 and 1: a marker at 0.95 fires in
// the first, one at 0.05 in the second (1.05).
void Animator::FireEvents(const AnimatorState& state, float from, float to) {
  if (!state.Clip || state.Clip->Events.empty() || to <= from) return;
  // The names are copied before any receiver runs, because a receiver could swap the controller
  // and with it the clip being walked.
  std::vector<std::string> due;
  for (const AnimationEventMarker& e : state.Clip->Events) {
    if (state.Clip->Loop) {
      for (float cycle = std::floor(from); cycle <= std::floor(to); cycle += 1.0f) {
        const float at = cycle + e.NormalizedTime;
        if (at > from && at <= to) due.push_back(e.Function);
      }
    } else if (e.NormalizedTime > from && e.NormalizedTime <= to) {
      due.push_back(e.Function);
    }
  }
  for (const std::string& function : due) {
    // Gathered anew for each event, so a receiver switched off by one event does not get the next.
    std::vector<AnimationEventReceiver*> receivers;
    for (const auto& c : GetGameObject().Components())
      if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && c->IsActiveAndEnabled()) receivers.push_back(r);
    for (AnimationEventReceiver* r : receivers) r->OnAnimationEvent(function);
  }
}

Transform* Animator::Part(const std::string& path) {
  const auto it = _parts.find(path);
  if (it != _parts.end()) return it->second;
  Transform* found = GetTransform().Find(path);
  // A miss is stored as null as well, so an unknown path is searched for once. The cache is
  // emptied only when the controller changes.
  _parts[path] = found;
  return found;
}

void Animator::Pose() {
  // 0.05 s into a 0.2 s fade the next state weighs 0.25.
  const float w = _next ? std::fmin(_fade / _fadeDuration, 1.0f) : 0.0f;
  auto apply = [&](const std::string& path) {
    // The root track is left to MoveRoot, which turns it into deltas.
    if (path.empty()) return;
    Transform* part = Part(path);
    if (!part) return;
    // When only the next state has a track, the blend starts from the part's present pose. When
    // only the current one has, its pose is used at full weight.
    Vector3 position = part->LocalPosition(), nextPosition = position;
    Quaternion rotation = part->LocalRotation(), nextRotation = rotation;
    if (const AnimationTrack* t = FindTrack(_current, path)) t->Sample(ClipTime(*_current, _time), position, rotation);
    if (const AnimationTrack* t = FindTrack(_next, path)) {
      t->Sample(ClipTime(*_next, _nextTime), nextPosition, nextRotation);
      position = Vector3::Lerp(position, nextPosition, w);
      rotation = Quaternion::Slerp(rotation, nextRotation, w);
    }
    part->SetLocalPosition(position);
    part->SetLocalRotation(rotation);
  };
  if (_current && _current->Clip)
    for (const AnimationTrack& t : _current->Clip->Tracks) apply(t.Path);
  if (_next && _next->Clip)
    for (const AnimationTrack& t : _next->Clip->Tracks)
      if (!FindTrack(_current, t.Path)) apply(t.Path);
}

// Root motion of the current state; a loop's wrap adds the end of one cycle and the start of the next.
void Animator::MoveRoot(float before) {
  // Cleared first, so a state without a root track reports no motion instead of the last step's.
  _deltaPosition = {};
  _deltaRotation = Quaternion::Identity();
  const AnimationTrack* root = FindTrack(_current, "");
  if (!root) return;
  Vector3 now, start, end;
  Quaternion nowRotation, startRotation, endRotation;
  root->Sample(ClipTime(*_current, _time), now, nowRotation);
  if (_hasLastRoot) {
    if (_current->Clip->Loop && std::floor(_time) > std::floor(before)) {
      root->Sample(0.0f, start, startRotation);
      root->Sample(_current->Clip->Length, end, endRotation);
      // On one axis, with the last root at 1.8, the cycle's end at 2, its start at 0 and now at
      // 0.1, this gives 0.2 + 0.1 = 0.3. A plain difference would jump back by 1.7.
      _deltaPosition = (end - _lastRoot) + (now - start);
      _deltaRotation = (Quaternion::Inverse(_lastRootRotation) * endRotation) * (Quaternion::Inverse(startRotation) * nowRotation);
    } else {
      _deltaPosition = now - _lastRoot;
      _deltaRotation = Quaternion::Inverse(_lastRootRotation) * nowRotation;
    }
  }
  _lastRoot = now;
  _lastRootRotation = nowRotation;
  _hasLastRoot = true;
  // The deltas are complete by now, so the receiver can read them. If it is destroyed or disabled,
  // ApplyRootMotion decides again.
  if (_rootMotionReceiver && !_rootMotionComponent->IsDestroyed() && _rootMotionComponent->Enabled()) {
    _rootMotionReceiver->OnAnimatorMove();
    return;
  }
  if (ApplyRootMotion) {
    // The position goes first because the delta must be turned by the rotation the object had
    // before this step.
    GetTransform().SetPosition(GetTransform().Position() + GetTransform().Rotation() * _deltaPosition);
    GetTransform().SetRotation(GetTransform().Rotation() * _deltaRotation);
  }
}

void Animator::Advance(float dt) {
  EnsureStarted();
  if (!_current) return;
  CheckTransitions();
  const auto step = [&](const AnimatorState& state) {
    // A state without a clip runs as if 1 s long. With 0.05 s, speeds 1 and 2 and a 0.5 s clip,
    // the step is 0.2.
    const float length = state.Clip ? state.Clip->Length : 1.0f;
    return dt * Speed * state.Speed / length;
  };
  const float before = _time;
  _time += step(*_current);
  FireEvents(*_current, before, _time);
  MoveRoot(before);
  if (_next) {
    const float nextBefore = _nextTime;
    _nextTime += step(*_next);
    FireEvents(*_next, nextBefore, _nextTime);
    // The fade counts plain frame time, unaffected by Speed or the state's own speed.
    _fade += dt;
  }
  Pose();
  // Checked after Pose, so the last frame of the fade is posed at full weight before the next
  // state takes over with its time kept.
  if (_next && _fade >= _fadeDuration) {
    _current = _next;
    _time = _nextTime;
    _next = nullptr;
    _hasLastRoot = false;
  }
}

}  // namespace Stonemere
