#pragma once

namespace Stonemere {

// The bar over an enemy's head as its stats see it; the interface draws it.
class EnemyHealthBarLink {
 public:
  virtual ~EnemyHealthBarLink() = default;
  virtual void SetMaxHealth(int maxHealth) = 0;
  virtual void SetHealth(int health) = 0;
};

}  // namespace Stonemere
