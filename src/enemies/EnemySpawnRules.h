#pragma once

namespace Stonemere {

// Where and how many enemies live around the player.
struct EnemySpawnRules {
  int MaximumEnemies = 6;         // alive at once around the player
  float MinimumDistance = 16.0f;  // never closer to the player than this when placed
  float MaximumDistance = 40.0f;  // nor farther
  float DespawnDistance = 90.0f;  // enemies left this far behind are taken away
  float IntervalSeconds = 5.0f;   // between two placements
  int Attempts = 8;               // columns tried per placement before waiting for the next
  float CorpseSeconds = 6.0f;     // a dead enemy lies this long before it goes
};

}  // namespace Stonemere
