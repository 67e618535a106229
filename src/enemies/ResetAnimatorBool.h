#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Animator;

// Sets one of its animator's booleans whenever the animator enters a given state: how the
// model's controller ends an interacting animation or opens a combo window.
class ResetAnimatorBool : public Component {
 public:
  std::string StateName;
  std::string TargetBool;
  bool Status = false;

  void Awake() override;
  void LateUpdate() override;

 private:
  Animator* _animator = nullptr;
  int _lastState = 0;
};

}  // namespace Stonemere
