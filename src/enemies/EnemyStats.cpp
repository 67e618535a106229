/*
 * Fills health from the level on waking, ten points a level, and passes each counted hit on to the
 * health bar, the animator and the Damaged listener.
 */
#include "enemies/EnemyStats.h"

#include "enemies/EnemyHealthBarLink.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"

namespace Stonemere {

void EnemyStats::Awake() {
  _animator = GetGameObject().GetComponentInChildren<Animator>();
  MaxHealth = SetMaxHealthFromHealthLevel();
  CurrentHealth = MaxHealth;
  if (EnemyHealthBar) EnemyHealthBar->SetMaxHealth(MaxHealth);
}

int EnemyStats::SetMaxHealthFromHealthLevel() { return HealthLevel * 10; }

void EnemyStats::TakeDamage(int damage) {
  if (IsDead) return;
  CurrentHealth -= damage;
  const bool dies = CurrentHealth <= 0;
  if (dies) CurrentHealth = 0;
  if (EnemyHealthBar) EnemyHealthBar->SetHealth(CurrentHealth);
  if (_animator) _animator->Play(dies ? "Dead_01" : "Damage_01");
  // Set before Damaged is called, so a listener told of 0 already finds the enemy dead.
  IsDead = dies;
  if (Damaged) Damaged(CurrentHealth);
}

}  // namespace Stonemere
