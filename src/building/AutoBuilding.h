#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "building/RemainingCells.h"
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

class DataManager;
class ModelTemplate;
class PlayerManager;

// Decides which cells of the building being built are laid out next. After the player fills a
// cell, the remaining cells around it (or, when none is there, the first remaining one) become
// waiting and go to the player, who lays them out as ghosts.
//
// The search runs on a worker of its own. The main thread hands a request over and collects the
// result through one lock that it only ever tries, once a frame, so a request takes at least two
// frames and no frame waits for the worker. Between requests the worker sleeps on a condition
// variable. The worker sees only the loaded remaining cells and the centre voxel, which the main
// thread writes only while no request is in flight; it touches no scene object and no record.
class AutoBuilding : public Component {
 public:
  AutoBuilding() = default;
  AutoBuilding(const AutoBuilding&) = delete;  // owns its thread
  ~AutoBuilding() override;

  // ---- Set by the scene builder ----
  PlayerManager* _playerManager = nullptr;  // takes the results and hears when nothing remains
  DataManager* _dataManager = nullptr;      // the buildings and their models

  // A newly placed building of `model`: all its cells remain, the first two are taken out and
  // returned as the first waiting cells, and the rest is given back in `bitRemaining`. Refused
  // (not acceptable, both lists empty) while a request is in flight. The model must outlive its
  // use here; catalog models live as long as the catalogs.
  std::vector<std::int32_t> Init(const ModelTemplate& model, bool& isInitializationAcceptable,
                                 std::vector<std::int32_t>& bitRemaining);
  // The scene position of a cell the player has just filled; the newest is searched first.
  void PushBitToStack(Vector3 position);
  // Prepares one request from the newest filled position, which it drops; false when a request
  // is in flight, nothing is stacked, the position is in no building or that building has no
  // cell left to lay out.
  bool RequireBit();
  // The model of the building loaded last (placed or searched); null before the first.
  const ModelTemplate* GetModelDefinition() const { return _modelDefinition; }
  // From RequireBit until its result has been handed to the player.
  bool IsProcessing() const { return _isProcessing; }
  // Index of the building whose remaining cells are loaded; -1 right after Init.
  int CurrentIdBuilding() const { return _currentIdBuilding; }
  // Building idBuilding left the record and later ones moved down one index: the loaded one
  // follows, and a request for the removed one is collected into no building.
  void BuildingRemoved(int idBuilding);

  void OnEnable() override;
  // The per-frame step: hand a prepared request over or collect a finished one, if the worker
  // is not holding the lock; then prepare the next request when none is in flight.
  void Update() override;
  // The worker is stopped and joined (a search under way ends first); enabling starts it again
  // and a request handed over meanwhile is taken up then.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartWorker();
  void StopWorker();
  void ThreadUpdate();
  void CollectResult();
  void LoadRemaining(int building);
  // Removing a building moves every later one down a place, so the loaded list is also known by
  // its building's catalog id, origin and turn (buildings never overlap). FindLoaded is where that
  // building is now in the record, -1 once it is gone.
  bool IsLoaded(int building) const;
  int FindLoaded() const;

  std::vector<Vector3> _stackForSearching;  // last in, first out
  bool _isProcessing = false;
  bool _requireNewBit = false;
  int _currentIdBuilding = -1;
  int _loadedCatalogId = -1;
  Vector3 _loadedOrigin;
  int _loadedRotation = 0;
  const ModelTemplate* _modelDefinition = nullptr;

  // Shared with the worker; see the class comment for who writes what when.
  std::mutex _lockObject;
  std::condition_variable _wake;
  bool _requireNewBitInOtherThread = false;
  bool _stopping = false;
  RemainingCells _currentIndexBitRemaining;
  std::int32_t _currentBit = 0;
  std::vector<std::int32_t> _searchingBitIndex;
  std::thread _thread;
};

}  // namespace Stonemere
