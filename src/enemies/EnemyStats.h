#pragma once
#include <functional>

#include "enemies/CharacterStats.h"

namespace Stonemere {

class Animator;
class EnemyHealthBarLink;

// An enemy's health: set from its health level when it wakes, lowered by hits down to 0, where
// it dies and takes no more damage.
class EnemyStats : public CharacterStats {
 public:
  EnemyHealthBarLink* EnemyHealthBar = nullptr;  // authored
  // Told of every hit that counted (the new health); the enemy's sounds hang here.
  std::function<void(int health)> Damaged;

  void Awake() override;
  int SetMaxHealthFromHealthLevel();
  void TakeDamage(int damage);

 private:
  Animator* _animator = nullptr;
};

}  // namespace Stonemere
