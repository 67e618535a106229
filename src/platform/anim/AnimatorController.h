#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace Stonemere {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Float;
  float Default = 0.0f;  // bools and triggers: non-zero is set
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string Parameter;
  Mode Test = Mode::If;
  float Threshold = 0.0f;
};

struct AnimatorTransition {
  std::string From;  // a state name, or "Any"
  std::string To;
  std::vector<AnimatorCondition> Conditions;
  bool HasExitTime = false;
  float ExitTime = 1.0f;  // normalised time of the source state
  float Duration = 0.1f;  // cross-fade, seconds
};

struct AnimatorState {
  std::string Name;
  int Hash = 0;  // Animator::StringToHash(Name)
  std::shared_ptr<const AnimationClip> Clip;
  float Speed = 1.0f;
};

// The states, transitions and parameters an Animator plays (one layer).
class AnimatorController {
 public:
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorState> States;
  std::vector<AnimatorTransition> Transitions;
  std::string DefaultState;

  // Short-name hash of a state (FNV-1a, 32 bits).
  static int Hash(const std::string& name);

  const AnimatorState* FindState(int hash) const;
  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;

  // Reads a controller file; false with a message naming the file and the problem.
  static std::shared_ptr<AnimatorController> Load(const std::filesystem::path& file, std::string& error);
  static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& fileName,
                                                   std::string& error);
};

}  // namespace Stonemere
