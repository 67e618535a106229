#pragma once
#include <string>

#include "data/ModeCamera.h"
#include "platform/engine/Component.h"

namespace Stonemere {

class Animator;
class PlayerManager;

// The one way the game sets the player's animation parameters: it always addresses the
// animator of the current camera mode, and carries the playing state across a mode switch.
class AnimatorHandler : public Component {
 public:
  PlayerManager* _playerManager = nullptr;
  Animator* _animatorFirstPerson = nullptr;
  Animator* _animatorThirdPerson = nullptr;

  void SetFloat(const std::string& name, float value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void Hit();
  void EndHitVoxel();
  void ResetHit();
  void SetHashName(ModeCamera mode);
  void PlayTargetAnimation(ModeCamera mode);
  void ChangeModeCamera(ModeCamera mode);
  int Hash() const { return _hash; }

 private:
  Animator* Current() const;
  Animator* Of(ModeCamera mode) const;
  int _hash = 0;
};

}  // namespace Stonemere
