#pragma once
#include "enemies/AnimatorManager.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/RootMotionReceiver.h"

namespace Stonemere {

class EnemyManager;

// The enemy model's animator: its root motion moves and turns the enemy, and its clips' events
// say when an attack's blow lands.
class EnemyAnimatorManager : public AnimatorManager, public RootMotionReceiver, public AnimationEventReceiver {
 public:
  Stonemere::EnemyManager* EnemyManager = nullptr;  // found among the parents

  void Awake() override;
  void OnAnimatorMove() override;
  void OnAnimationEvent(const std::string& function) override;
  // Combo windows are the controller's business ("canDoCombo"); these hooks stay for its events.
  void EnableCombo() {}
  void DisableCombo() {}
};

}  // namespace Stonemere
