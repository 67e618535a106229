#pragma once
#include <functional>
#include <random>

#include "enemies/CharacterManager.h"

namespace Stonemere {

class CharacterStats;
class EnemyAnimatorManager;
class EnemyLocomotion;
class EnemyStats;
class NavigationAgent;
class Rigidbody;
class State;
struct EnemyAttackAction;

// An enemy's frame: the recovery timer, its state machine and what it reads back from its
// animator. The states are authored components linked to each other; the starting one is set
// before the enemy wakes.
class EnemyManager : public CharacterManager {
 public:
  State* CurrentState = nullptr;  // authored: an IdleState or an AmbushState
  CharacterStats* CurrentTarget = nullptr;
  Stonemere::NavigationAgent* NavigationAgent = nullptr;  // found among the children
  Rigidbody* EnemyRigidbody = nullptr;         // found on the enemy
  bool IsPreformingAction = false;
  bool IsInteracting = false;
  float RotationSpeed = 15.0f;
  float MaximumAggroRadius = 1.5f;
  bool CanDoCombo = false;
  float DetectionRadius = 20.0f;
  float MaximumDetectionAngle = 50.0f, MinimumDetectionAngle = -50.0f;
  float CurrentRecoveryTime = 0.0f;
  bool AllowAIToPerformCombos = false;
  float ComboLikelyHood = 0.0f;  // percent
  // When an attack's blow lands on the target (its animation says when); the scene decides what
  // the blow does to it.
  std::function<void(const EnemyAttackAction& attack, CharacterStats& target)> AttackLanded;

  void Awake() override;
  void Update() override;
  void SwitchToNextState(State* state) { CurrentState = state; }

  // The attack whose animation is playing, set when it starts; its blow lands once.
  void BeginAttack(const EnemyAttackAction& attack) { _attackInHand = &attack; }
  void LandAttack();

  // The enemy's own draws, so that a seeded enemy chooses the same way each run.
  void SeedRandom(unsigned seed) { _random.seed(seed); }
  // A whole number in [min, max).
  int RandomRange(int min, int max);

  EnemyLocomotion* Locomotion() const { return _enemyLocomotion; }
  EnemyAnimatorManager* AnimatorManager() const { return _enemyAnimatorManager; }
  EnemyStats* Stats() const { return _enemyStats; }

 private:
  void HandleRecoveryTimer();
  void HandleStateMachine();

  EnemyLocomotion* _enemyLocomotion = nullptr;
  EnemyAnimatorManager* _enemyAnimatorManager = nullptr;
  EnemyStats* _enemyStats = nullptr;
  const EnemyAttackAction* _attackInHand = nullptr;
  std::mt19937 _random{std::random_device{}()};
};

}  // namespace Stonemere
