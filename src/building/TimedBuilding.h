#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace Stonemere {

class BuildingSites;

// The paid completion and the removal of a placed building, one cell at a time on the main
// thread: completion puts every real block in place (0.05 s a cell) and pays the rewards once;
// removal clears the cells (0.01 s a cell), gives the copy back to the free allowance and takes
// the building out of the record, so later buildings move down one index.
//
// A removal holds the world's saves until it is done, then writes the world before the record:
// a game killed meanwhile finds the building whole, or gone from both.
class TimedBuilding : public Component {
 public:
  static constexpr float CompletionSecondsPerCell = 0.05f;
  static constexpr float RemovalSecondsPerCell = 0.01f;

  BuildingSites* _sites = nullptr;

  void BeginBuilding(int idBuilding);
  void BeginRemoveBuilding(int idBuilding);
  bool CompletionRuns(int idBuilding) const;
  bool RemovalRuns(int idBuilding) const;
  bool Running() const { return !_jobs.empty(); }
  // Cells handled so far by the job on idBuilding (-1 when none runs).
  int Progress(int idBuilding) const;

  void OnDestroy() override;

 private:
  struct Job {
    int Building = -1;  // follows the index shifts of removals
    bool Removal = false;
    int Done = 0;
    bool HoldsSaves = false;  // a removal keeps the world's saves back until its cells are gone
    SequenceHandle Handle;
  };
  Sequence AutoCompleteBuilding(std::shared_ptr<Job> job);
  Sequence AutoRemoveBuilding(std::shared_ptr<Job> job);
  const Job* Find(int idBuilding, bool removal) const;
  void Start(std::shared_ptr<Job> job, Sequence sequence);
  void Finish(const Job& job);
  void RemoveFromRecord(int idBuilding);
  // What a game closed during a removal does: the rest of the cells at once.
  void FinishRemovalsNow();
  void ClearCells(int idBuilding, int from);

  std::vector<std::shared_ptr<Job>> _jobs;
  std::uint64_t _beforeExitId = 0;
};

}  // namespace Stonemere
