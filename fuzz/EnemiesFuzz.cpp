// The enemies' content file: attacks linked into combos by name, kinds naming their attacks,
// spawn rules. A refusal names the file; what loads links only to attacks of its own file.
#include <cstdint>
#include <string>

#include "enemies/EnemyContent.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  EnemyContent content;
  std::string error;
  if (!EnemyContent::LoadText(text, "enemies.json", content, error)) {
    if (error.find("enemies.json") == std::string::npos) __builtin_trap();
    return 0;
  }
  const auto ownAttack = [&content](const EnemyAttackAction* attack) {
    for (const EnemyAttackAction& own : content.Attacks)
      if (&own == attack) return true;
    return false;
  };
  for (const EnemyAttackAction& attack : content.Attacks)
    if (attack.ComboAction && !ownAttack(attack.ComboAction)) __builtin_trap();
  for (const EnemyKind& kind : content.Kinds)
    for (const EnemyAttackAction* attack : kind.Attacks)
      if (!ownAttack(attack) || kind.Parts.empty()) __builtin_trap();
  if (content.Spawn.DespawnDistance <= content.Spawn.MaximumDistance) __builtin_trap();
  return 0;
}
