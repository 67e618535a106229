#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"

namespace Stonemere {

class Transform;

struct AnimatorStateInfo {
  int ShortNameHash = 0;
  float NormalizedTime = 0.0f;  // grows past 1 for looping states
  float Length = 0.0f;
};

// Plays a controller on its object: parameters drive the transitions, clips pose the parts
// below the object, events reach the object's AnimationEventReceiver components. Root motion
// (the clip's "" track) moves the object only with ApplyRootMotion; DeltaPosition and
// DeltaRotation report it. A RootMotionReceiver on the object when it is enabled takes the
// motion instead (it moves whatever body the model belongs to). Advanced in the engine's animation stage, after Update.
class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> Controller;
  bool ApplyRootMotion = false;
  float Speed = 1.0f;

  static int StringToHash(const std::string& name) { return AnimatorController::Hash(name); }

  void SetFloat(const std::string& name, float value);
  // Moves a float towards `value`, critically damped over about `dampTime` seconds.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  void SetInteger(const std::string& name, int value) { SetFloat(name, float(value)); }
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;

  // Jumps to a state now (no cross-fade). Unknown hashes are ignored.
  void Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);
  void Play(const std::string& stateName) { Play(StringToHash(stateName)); }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const { return layer == 0 && _next != nullptr; }

  Vector3 DeltaPosition() const { return _deltaPosition; }
  Quaternion DeltaRotation() const { return _deltaRotation; }

  // One animation step (the animation stage calls it with the frame time).
  void Advance(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void EnsureStarted();
  float& Value(const std::string& name);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void CheckTransitions();
  void Begin(const AnimatorState* state, float duration);
  void FireEvents(const AnimatorState& state, float from, float to);
  void Pose();
  void MoveRoot(float before);
  Transform* Part(const std::string& path);

  std::map<std::string, float> _values;
  std::map<std::string, float> _dampVelocities;
  const AnimatorState* _current = nullptr;
  const AnimatorState* _next = nullptr;
  float _time = 0.0f;      // normalised time of _current
  float _nextTime = 0.0f;  // normalised time of _next
  float _fade = 0.0f, _fadeDuration = 0.0f;
  const AnimatorController* _startedWith = nullptr;
  std::map<std::string, Transform*> _parts;
  Vector3 _lastRoot;
  Quaternion _lastRootRotation;
  bool _hasLastRoot = false;
  Vector3 _deltaPosition;
  Quaternion _deltaRotation;
  Component* _rootMotionComponent = nullptr;  // the receiver as a component, to see it is still on
  class RootMotionReceiver* _rootMotionReceiver = nullptr;
};

}  // namespace Stonemere
