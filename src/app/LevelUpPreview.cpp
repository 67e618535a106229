/*
 * Waits each frame for the play screen, then makes one attempt to give the player the experience
 * of the chosen number of levels and runs the level check.
 */
#include "app/LevelUpPreview.h"

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "ui/UIManager.h"
#include "ui/UIStack.h"

namespace Stonemere {

void LevelUpPreview::Update() {
  if (_done || !DataManager::HasInstance()) return;
  const UIManager* screens = GetScene().GetEngine().Scenes().ActiveScene().FindObjectOfType<UIManager>();
  if (!screens || !screens->Top() || screens->Top()->ID() != 0) return;
  // Set before the table is checked, so a missing level warns once and is not tried again.
  _done = true;
  DataManager& data = *DataManager::Instance();
  const std::vector<LevelData::Level>* table = data._levelData ? &data._levelData->LevelDatas : nullptr;
  const int level = data.UserData.Level, target = level + Levels;
  if (!table || level < 1 || target - 2 >= int(table->size())) {
    Log::Warning("--level-up: the level table has no level " + std::to_string(target));
    return;
  }
  // ExpNeed counts from the start of level 1.
  const int reached = (level == 1 ? 0 : (*table)[std::size_t(level - 2)].ExpNeed) + data.UserData.Exp;
  // At level 3 with Levels 2 the target is 5: entry 3 of the table, less entry 1 and the
  // experience already gained.
  data.AddExp((*table)[std::size_t(target - 2)].ExpNeed - reached);
  data.CheckLevel();
}

}  // namespace Stonemere
