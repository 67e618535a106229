/*
 * Compares the animator's state with the last one seen and writes the boolean on the change alone,
 * so later writes during that state stand.
 */
#include "enemies/ResetAnimatorBool.h"

#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace Stonemere {

void ResetAnimatorBool::Awake() { _animator = GetGameObject().GetComponent<Animator>(); }

void ResetAnimatorBool::LateUpdate() {
  if (!_animator) return;
  const int state = _animator->GetCurrentAnimatorStateInfo().ShortNameHash;
  if (state != _lastState && state == Animator::StringToHash(StateName)) _animator->SetBool(TargetBool, Status);
  _lastState = state;
}

}  // namespace Stonemere
