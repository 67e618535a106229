#include "building/TimedBuilding.h"

#include <algorithm>
#include <optional>

#include "building/BuildingSites.h"
#include "data/BuildingFrame.h"
#include "data/DataManager.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

namespace {
UserData::AutoBuildingSaving* BuildingAt(int idBuilding) {
  if (!DataManager::HasInstance()) return nullptr;
  auto& buildings = DataManager::Instance()->UserData.ListAutoBuildingSavings;
  if (idBuilding < 0 || idBuilding >= int(buildings.size())) return nullptr;
  return &buildings[std::size_t(idBuilding)];
}

const ModelTemplate* ModelOf(int idBuilding) {
  const UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  return building ? DataManager::Instance()->GetModelDefinition(building->Id) : nullptr;
}

// The cell's place in the world, unless bedrock holds it (bedrock is never built over or cleared).
std::optional<Vector3d> CellInWorld(VoxelWorld& world, int idBuilding, int cell, bool createChunk) {
  const Vector3d at = FloatingOrigin::SceneToWorld(BuildingFrame(*ModelOf(idBuilding), *BuildingAt(idBuilding)).CellPosition(cell));
  if (world.TypeOf(world.GetVoxel(at, createChunk)).IsBedrock) return std::nullopt;
  return at;
}

VoxelWorld* WorldOf() { return DataManager::HasInstance() ? DataManager::Instance()->Environment : nullptr; }
}  // namespace

const TimedBuilding::Job* TimedBuilding::Find(int idBuilding, bool removal) const {
  for (const auto& job : _jobs)
    if (job->Building == idBuilding && job->Removal == removal) return job.get();
  return nullptr;
}

bool TimedBuilding::CompletionRuns(int idBuilding) const { return Find(idBuilding, false) != nullptr; }
bool TimedBuilding::RemovalRuns(int idBuilding) const { return Find(idBuilding, true) != nullptr; }

int TimedBuilding::Progress(int idBuilding) const {
  for (const auto& job : _jobs)
    if (job->Building == idBuilding) return job->Done;
  return -1;
}

void TimedBuilding::Start(std::shared_ptr<Job> job, Sequence sequence) {
  _jobs.push_back(job);
  job->Handle = StartSequence(std::move(sequence));
}

void TimedBuilding::Finish(const Job& job) {
  std::erase_if(_jobs, [&](const auto& j) { return j.get() == &job; });
}

// ---------------------------------------------------------------------------------------------
// Completion

void TimedBuilding::BeginBuilding(int idBuilding) {
  UserData::AutoBuildingSaving* building = BuildingAt(idBuilding);
  // One timed job per building: a second completion would pay twice, and one on a building
  // being taken down would build it up again.
  if (!building || !ModelOf(idBuilding) || Find(idBuilding, false) || Find(idBuilding, true)) return;
  // A building finished already, by hand or by an earlier completion, has paid its rewards. One
  // whose completion was cut short by the game closing still runs it (its cells may all be filled).
  const bool nothingLeft = building->BitWaiting.empty() && building->BitIndexRemaining.empty();
  if (building->HasCompleteAutoBuilding || (nothingLeft && !building->HasActiveAutoBuilding)) return;
  building->HasActiveAutoBuilding = true;
  building->HasCompleteAutoBuilding = false;
  DataManager::Instance()->SavePlayerData();
  auto job = std::make_shared<Job>();
  job->Building = idBuilding;
  Start(job, AutoCompleteBuilding(job));
}

Sequence TimedBuilding::AutoCompleteBuilding(std::shared_ptr<Job> job) {
  if (_sites) {
    _sites->HideMarker();
    _sites->HideProgress();
  }
  VoxelWorld* world = WorldOf();
  for (int cell = 0; world && ModelOf(job->Building) && cell < int(ModelOf(job->Building)->Cells.size()); ++cell) {
    if (const std::optional<Vector3d> at = CellInWorld(*world, job->Building, cell, true)) {
      const TemplateCell& templateCell = ModelOf(job->Building)->Cells[std::size_t(cell)];
      const BlockType& ghost = world->BlockTypes().At(templateCell.Type);
      const int real = world->BlockTypes().IsValid(ghost.ReplacementType) ? ghost.ReplacementType : templateCell.Type;
      world->VoxelPlace(*at, real, templateCell.finalColor, 1.0f, 0, true, true);
    }
    job->Done = cell + 1;
    co_await WaitForSeconds{CompletionSecondsPerCell};
  }
  DataManager& data = *DataManager::Instance();
  // The world is written before the record says complete: a game killed in between finds the
  // completion still active and runs it again, rather than a finished building with holes.
  data.SaveWorld();
  co_await WaitUntil{[&data] { return !data.WorldSaveInFlight(); }};
  if (UserData::AutoBuildingSaving* building = BuildingAt(job->Building)) {
    // Marked before the rewards, so that their save carries it: a restart never pays again.
    building->HasCompleteAutoBuilding = true;
    if (_sites) _sites->GrantCompletion(job->Building);
  }
  Finish(*job);
}

// ---------------------------------------------------------------------------------------------
// Removal

void TimedBuilding::BeginRemoveBuilding(int idBuilding) {
  if (!BuildingAt(idBuilding) || !ModelOf(idBuilding) || Find(idBuilding, true)) return;
  // A completion of the same building stops: it would put back what is taken down, then pay.
  for (const auto& job : _jobs)
    if (job->Building == idBuilding) StopSequence(job->Handle);
  std::erase_if(_jobs, [&](const auto& job) { return job->Building == idBuilding; });
  DataManager& data = *DataManager::Instance();
  data.HoldWorldSaves(true);
  if (!_beforeExitId) _beforeExitId = data.BeforeExitSave.Add([this] { FinishRemovalsNow(); });
  auto job = std::make_shared<Job>();
  job->Building = idBuilding;
  job->Removal = true;
  job->HoldsSaves = true;
  Start(job, AutoRemoveBuilding(job));
}

void TimedBuilding::ClearCells(int idBuilding, int from) {
  VoxelWorld* world = WorldOf();
  const ModelTemplate* model = ModelOf(idBuilding);
  if (!world || !model) return;
  for (int cell = from; cell < int(model->Cells.size()); ++cell)
    if (const std::optional<Vector3d> at = CellInWorld(*world, idBuilding, cell, false)) {
      world->VoxelDestroy(*at, false, true);
      world->VoxelDestroy(*at, false, true);
    }
}

Sequence TimedBuilding::AutoRemoveBuilding(std::shared_ptr<Job> job) {
  if (_sites) {
    _sites->HideMarker();
    _sites->HideProgress();
  }
  VoxelWorld* world = WorldOf();
  for (int cell = 0; world && ModelOf(job->Building) && cell < int(ModelOf(job->Building)->Cells.size()); ++cell) {
    if (const std::optional<Vector3d> at = CellInWorld(*world, job->Building, cell, false)) {
      world->VoxelDestroy(*at, false, true);
      world->VoxelDestroy(*at, false, true);
    }
    job->Done = cell + 1;
    co_await WaitForSeconds{RemovalSecondsPerCell};
  }
  DataManager& data = *DataManager::Instance();
  data.HoldWorldSaves(false);
  job->HoldsSaves = false;
  data.SaveWorld();
  co_await WaitUntil{[&data] { return !data.WorldSaveInFlight(); }};
  RemoveFromRecord(job->Building);
  data.SavePlayerData();
  Finish(*job);
}

void TimedBuilding::RemoveFromRecord(int idBuilding) {
  DataManager& data = *DataManager::Instance();
  auto& buildings = data.UserData.ListAutoBuildingSavings;
  const int catalogId = buildings[std::size_t(idBuilding)].Id;
  for (UserData::Building& owned : data.UserData.ListBuildingUnlocks)
    if (owned.Id == catalogId) {
      owned.AmountHadBuilding -= 1;
      owned.AmountFreeRemaining += 1;  // the copy goes back to the free allowance, bought or not
      break;
    }
  buildings.erase(buildings.begin() + idBuilding);
  for (const auto& job : _jobs)
    if (job->Building > idBuilding) job->Building -= 1;
  if (_sites) _sites->BuildingRemoved(idBuilding);
}

void TimedBuilding::FinishRemovalsNow() {
  std::vector<std::shared_ptr<Job>> removals;
  for (const auto& job : _jobs)
    if (job->Removal) removals.push_back(job);
  for (const auto& job : removals) {
    StopSequence(job->Handle);
    ClearCells(job->Building, job->Done);
    if (job->HoldsSaves) DataManager::Instance()->HoldWorldSaves(false);
    RemoveFromRecord(job->Building);
    Finish(*job);
  }
}

void TimedBuilding::OnDestroy() {
  if (_beforeExitId && DataManager::HasInstance()) DataManager::Instance()->BeforeExitSave.Remove(_beforeExitId);
  _beforeExitId = 0;
}

}  // namespace Stonemere
