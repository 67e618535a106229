/*
 * Drives one enemy: an update counts down the recovery pause, ticks the current state and then
 * copies the animator's flags for the next tick to read. States share their findings through this
 * object's fields and name their successor by the pointer they return. Blows come in separately
 * through LandAttack, which passes a hit on to the AttackLanded callback.
 */
#include "enemies/EnemyManager.h"

#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyLocomotion.h"
#include "enemies/EnemyStats.h"
#include "enemies/State.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/Rigidbody.h"

namespace Stonemere {

void EnemyManager::Awake() {
  GameObject& self = GetGameObject();
  _enemyLocomotion = self.GetComponent<EnemyLocomotion>();
  _enemyAnimatorManager = self.GetComponentInChildren<EnemyAnimatorManager>();
  _enemyStats = self.GetComponent<EnemyStats>();
  NavigationAgent = self.GetComponentInChildren<Stonemere::NavigationAgent>();
  EnemyRigidbody = self.GetComponent<Rigidbody>();
}

void EnemyManager::Update() {
  // Counting down first lets a pause that ends this frame free the enemy in the same tick.
  HandleRecoveryTimer();
  HandleStateMachine();
  if (_enemyAnimatorManager && _enemyAnimatorManager->Animator) {
    // Read after the tick, so an animation started in it can already count as interacting in the
    // next one.
    IsInteracting = _enemyAnimatorManager->Animator->GetBool("isInteracting");
    CanDoCombo = _enemyAnimatorManager->Animator->GetBool("canDoCombo");
  }
  CanRotate = true;
}

void EnemyManager::HandleRecoveryTimer() {
  if (CurrentRecoveryTime > 0.0f) CurrentRecoveryTime -= Time::DeltaTime();
  if (IsPreformingAction && CurrentRecoveryTime <= 0.0f) IsPreformingAction = false;
}

void EnemyManager::HandleStateMachine() {
  // A dead enemy stands still: it neither chases nor strikes any more.
  if (_enemyStats && _enemyStats->IsDead) {
    if (NavigationAgent && NavigationAgent->IsActiveAndEnabled()) NavigationAgent->ResetPath();
    return;
  }
  if (!CurrentState || !_enemyStats || !_enemyAnimatorManager) return;
  if (State* next = CurrentState->Tick(*this, *_enemyStats, *_enemyAnimatorManager)) CurrentState = next;
}

void EnemyManager::LandAttack() {
  const EnemyAttackAction* attack = _attackInHand;
  // Cleared before the checks, so a second call cannot land the same attack again, and a miss uses
  // it up too.
  _attackInHand = nullptr;
  if (!attack || !CurrentTarget || (_enemyStats && _enemyStats->IsDead)) return;
  // A blow lands only on a target still within the attack's reach (with a little slack for
  // the swing itself).
  const float distance = (CurrentTarget->GetTransform().Position() - GetTransform().Position()).Magnitude();
  // With a reach of 3, a target at 3.5 is hit and one at 3.6 is not.
  if (distance > attack->MaximumDistanceNeededToAttack + 0.5f) return;
  if (AttackLanded) AttackLanded(*attack, *CurrentTarget);
}

int EnemyManager::RandomRange(int min, int max) {
  // The upper bound is exclusive while the distribution includes both ends, hence max - 1; an
  // empty range gives min, as the distribution must not get reversed bounds.
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(_random);
}

}  // namespace Stonemere
