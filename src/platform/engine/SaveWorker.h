#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine/Component.h"

namespace Stonemere {

// The thread that writes saves, so that no frame waits for the disk: the main thread captures
// what is to be saved (copies, snapshots that share storage) and hands over the work of
// encoding, encrypting and writing it, which touches nothing of the scene. Results come back
// through a SaveResult the work fills.
//
// Work is handed over in numbered slots and one save runs its slots in their order (the game
// writes its record before its world). While a save waits for its turn, newer work for a slot
// replaces that slot's work (the newest snapshot wins), so at most one save runs and one waits
// however often the game asks.
class SaveWorker : public Component {
 public:
  using Work = std::function<void()>;

  SaveWorker();
  SaveWorker(const SaveWorker&) = delete;  // owns its thread
  // Writes everything handed over, then stops.
  ~SaveWorker() override;

  void Submit(int slot, Work work);
  // Returns once everything handed over so far is written. The main thread calls it only when
  // the game ends, so that the last save is on disk before the process exits.
  void WaitIdle();

 private:
  void Run();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::map<int, Work> _waiting;
  bool _writing = false;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace Stonemere
