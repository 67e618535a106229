/*
 * Runs the search for a building's next cells as a small state machine shared by Update on the
 * main thread and ThreadUpdate on the worker. RequireBit turns the newest filled position into a
 * request, a following Update hands it over under the lock, and a later one collects the result,
 * gives it to the player manager and writes the remaining cells back to the record. _requireNewBit
 * marks a prepared request, _requireNewBitInOtherThread one that is handed over, and _isProcessing
 * with both of them clear a finished one.
 */
#include "building/AutoBuilding.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "platform/engine/Log.h"
#include "platform/voxel/ModelTemplate.h"
#include "player/PlayerManager.h"

namespace Stonemere {

AutoBuilding::~AutoBuilding() { StopWorker(); }

void AutoBuilding::OnEnable() { StartWorker(); }
void AutoBuilding::OnDisable() { StopWorker(); }
void AutoBuilding::OnDestroy() { StopWorker(); }

void AutoBuilding::StartWorker() {
  // Assigning to a std::thread that is still joinable ends the program, so a second enable keeps
  // the worker there is.
  if (_thread.joinable()) return;
  _stopping = false;  // the worker is not running: nothing else reads it now
  _thread = std::thread([this] { ThreadUpdate(); });
}

void AutoBuilding::StopWorker() {
  if (!_thread.joinable()) return;
  {
    // Set under the lock so that the worker cannot test its condition just before the change and
    // then sleep through the notification. A request already handed over keeps its flag, and the
    // next worker takes it up.
    std::lock_guard lock(_lockObject);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

std::vector<std::int32_t> AutoBuilding::Init(const ModelTemplate& model, bool& isInitializationAcceptable,
                                             std::vector<std::int32_t>& bitRemaining) {
  if (_isProcessing) {
    isInitializationAcceptable = false;
    bitRemaining.clear();
    return {};
  }
  _currentIdBuilding = -1;
  isInitializationAcceptable = true;
  _modelDefinition = &model;
  const auto cells = std::int32_t(model.Cells.size());
  // A model of one cell gives one waiting cell and nothing remaining; five cells give 0 and 1
  // waiting and 2, 3 and 4 remaining.
  const std::int32_t firstWaiting = std::min<std::int32_t>(2, cells);
  std::vector<std::int32_t> waiting(static_cast<std::size_t>(firstWaiting));
  std::iota(waiting.begin(), waiting.end(), 0);
  bitRemaining.resize(std::size_t(cells - firstWaiting));
  std::iota(bitRemaining.begin(), bitRemaining.end(), firstWaiting);
  // No request is in flight, so the worker is not looking at the list.
  _currentIndexBitRemaining.Load(model, bitRemaining);
  return waiting;
}

void AutoBuilding::PushBitToStack(Vector3 position) { _stackForSearching.push_back(position); }

bool AutoBuilding::RequireBit() {
  if (_isProcessing || _stackForSearching.empty() || !_dataManager) return false;
  const Vector3 position = _stackForSearching.back();
  // Dropped before the checks below, so a position outside the buildings cannot hold up the older
  // ones under it.
  _stackForSearching.pop_back();
  const int building = _dataManager->GetBuilding(position);
  if (building < 0) return false;
  const UserData::AutoBuildingSaving& saving = _dataManager->UserData.ListAutoBuildingSavings[std::size_t(building)];
  if (saving.BitWaiting.empty() && saving.BitIndexRemaining.empty()) return false;
  const ModelTemplate* model = _dataManager->GetModelDefinition(saving.Id);
  if (!model) return false;  // GetBuilding finds no building without a model; kept for safety

  _requireNewBit = true;
  _isProcessing = true;
  _modelDefinition = model;
  const Vector3Int local = BuildingFrame(*model, saving).LocalCell(position);
  // Written without the lock: no request is in flight, and handing this one over publishes them.
  if (building != _currentIdBuilding || !IsLoaded(building)) LoadRemaining(building);
  _currentBit = model->VoxelIndex(local.x, local.y, local.z);
  return true;
}

void AutoBuilding::BuildingRemoved(int idBuilding) {
  // With building 4 loaded, removing 2 makes it 3, and removing 4 itself makes it -1, which
  // FindLoaded reports as gone.
  if (_currentIdBuilding == idBuilding) _currentIdBuilding = -1;
  else if (_currentIdBuilding > idBuilding) --_currentIdBuilding;
}

void AutoBuilding::LoadRemaining(int building) {
  const UserData::AutoBuildingSaving& saving = _dataManager->UserData.ListAutoBuildingSavings[std::size_t(building)];
  const int leftOut = _currentIndexBitRemaining.Load(*_modelDefinition, saving.BitIndexRemaining, saving.BitWaiting);
  if (leftOut > 0)
    Log::Warning("Building " + std::to_string(building) + ": " + std::to_string(leftOut) +
                 " of its remaining cells were listed twice, are waiting already or are not cells of its model; "
                 "they are left out");
  _currentIdBuilding = building;
  _loadedCatalogId = saving.Id;
  _loadedOrigin = {saving.x, saving.y, saving.z};
  _loadedRotation = saving.Rotation;
}

bool AutoBuilding::IsLoaded(int building) const {
  const std::vector<UserData::AutoBuildingSaving>& buildings = _dataManager->UserData.ListAutoBuildingSavings;
  if (building < 0 || std::size_t(building) >= buildings.size()) return false;
  const UserData::AutoBuildingSaving& saving = buildings[std::size_t(building)];
  return saving.Id == _loadedCatalogId && saving.x == _loadedOrigin.x && saving.y == _loadedOrigin.y &&
         saving.z == _loadedOrigin.z && saving.Rotation == _loadedRotation;
}

int AutoBuilding::FindLoaded() const {
  if (_currentIdBuilding < 0) return -1;
  // The known index is tried first; the scan finds the building when its place in the record has
  // shifted.
  if (IsLoaded(_currentIdBuilding)) return _currentIdBuilding;
  const int count = int(_dataManager->UserData.ListAutoBuildingSavings.size());
  for (int i = 0; i < count; ++i)
    if (IsLoaded(i)) return i;
  return -1;
}

void AutoBuilding::Update() {
  bool handedOver = false;
  {
    std::unique_lock lock(_lockObject, std::try_to_lock);
    if (lock.owns_lock()) {
      if (_requireNewBit) {
        _requireNewBit = false;
        _requireNewBitInOtherThread = handedOver = true;
      } else if (!_requireNewBitInOtherThread && _isProcessing) {
        CollectResult();
        if (_requireNewBit) {
          _requireNewBit = false;
          _requireNewBitInOtherThread = handedOver = true;
        }
      }
      // The worker changes this list during a search, so it is read while the lock is still held.
      if (_currentIndexBitRemaining.Empty() && _playerManager) _playerManager->ModelBuildInProgress = false;
    }
  }
  // Notified after the lock is released, so the woken worker does not have to wait for it again at
  // once.
  if (handedOver) _wake.notify_one();
  if (!_stackForSearching.empty() && !_isProcessing) RequireBit();
}

void AutoBuilding::CollectResult() {
  // An earlier building may have been removed while the request was in flight: the result goes
  // to where this one is now, and nowhere when it is the one that went.
  _currentIdBuilding = FindLoaded();
  if (_currentIdBuilding >= 0) {
    if (_playerManager) _playerManager->PushToBitWaiting(_searchingBitIndex, _currentIdBuilding);
    _dataManager->UserData.ListAutoBuildingSavings[std::size_t(_currentIdBuilding)].BitIndexRemaining =
        _currentIndexBitRemaining.Export();
  }
  _searchingBitIndex.clear();
  _isProcessing = false;
}

void AutoBuilding::ThreadUpdate() {
  std::unique_lock lock(_lockObject);
  while (true) {
    // Sleeping releases the lock and waking takes it back, so it is held all through the search
    // and Update's attempt fails meanwhile. The condition is tested before sleeping, so a flag set
    // earlier is not missed.
    _wake.wait(lock, [this] { return _stopping || _requireNewBitInOtherThread; });
    if (_stopping) return;
    _currentIndexBitRemaining.TakeNeighboursOf(_currentBit, _searchingBitIndex);
    // With _isProcessing still set, clearing this flag tells Update that the result can be
    // collected.
    _requireNewBitInOtherThread = false;
  }
}

}  // namespace Stonemere
