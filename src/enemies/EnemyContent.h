#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyKind.h"
#include "enemies/EnemySpawnRules.h"

namespace Stonemere {

// The enemies' content file: the attacks (linked into combos by name), the kinds of enemy, the
// spawn rules and what the player's swing does to an enemy. A bad file is refused whole with "<file>: <field>: <problem>".
class EnemyContent {
 public:
  std::deque<EnemyAttackAction> Attacks;  // a deque: kinds and combos point into it
  std::vector<EnemyKind> Kinds;
  EnemySpawnRules Spawn;
  struct PlayerStrike {
    int Damage = 25;     // health one mining swing takes from an enemy it strikes
    float Reach = 4.0f;  // blocks from the player
  } Strike;

  const EnemyAttackAction* FindAttack(std::string_view name) const;
  const EnemyKind* FindKind(std::string_view name) const;

  static bool LoadText(std::string_view text, const std::string& fileName, EnemyContent& out, std::string& error);
  static bool Load(const std::filesystem::path& file, EnemyContent& out, std::string& error);

  EnemyContent() = default;
  // Moving keeps the attacks where they are, so the links stay good; copies would not.
  EnemyContent(EnemyContent&&) = default;
  EnemyContent& operator=(EnemyContent&&) = default;
  EnemyContent(const EnemyContent&) = delete;
  EnemyContent& operator=(const EnemyContent&) = delete;
};

}  // namespace Stonemere
