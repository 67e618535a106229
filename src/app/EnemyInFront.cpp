#include "app/EnemyInFront.h"

#include "building/PlayerActions.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemySpawner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace Stonemere {

void EnemyInFront::Update() {
  PlayerActions* player = PlayerActions::Instance();
  if (!player || !player->Enabled() || _placedIn == &player->GetScene()) return;
  EnemySpawner* spawner = player->GetScene().FindObjectOfType<EnemySpawner>();
  if (!spawner || !spawner->Content) return;
  const EnemyKind* kind = spawner->Content->FindKind(Kind);
  if (!kind) {
    Log::Warning("--spawn-enemy: no enemy kind \"" + Kind + "\" in enemies.json");
    _placedIn = &player->GetScene();
    return;
  }
  // The ground in front may still be loading: tried again next frame until it stands.
  if (spawner->SpawnInFront(*kind, Distance)) _placedIn = &player->GetScene();
}

}  // namespace Stonemere
