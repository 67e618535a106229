/*
 * Runs submitted work on one background thread. Submit files the work under its slot, Run swaps
 * the whole map out under the lock and calls the work unlocked in slot order, and WaitIdle sleeps
 * until nothing waits or runs.
 */
#include "platform/engine/SaveWorker.h"

#include <utility>

namespace Stonemere {

SaveWorker::SaveWorker() : _thread([this] { Run(); }) {}

SaveWorker::~SaveWorker() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

void SaveWorker::Submit(int slot, Work work) {
  Work replaced;
  {
    std::lock_guard lock(_mutex);
    replaced = std::exchange(_waiting[slot], std::move(work));
  }
  _wake.notify_one();
  // A replaced snapshot is let go of outside the lock.
}

void SaveWorker::WaitIdle() {
  std::unique_lock lock(_mutex);
  _idle.wait(lock, [this] { return !_writing && _waiting.empty(); });
}

void SaveWorker::Run() {
  std::unique_lock lock(_mutex);
  while (true) {
    _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
    if (_waiting.empty()) return;  // stopping, and everything is written
    std::map<int, Work> save;
    save.swap(_waiting);
    _writing = true;
    lock.unlock();
    for (auto& [slot, work] : save) work();
    // Lets go of what the work captured before the lock is retaken, so it is gone by the time
    // WaitIdle returns.
    save.clear();
    lock.lock();
    _writing = false;
    if (_waiting.empty()) _idle.notify_all();
  }
}

}  // namespace Stonemere
