#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Stonemere {

// One running copy of the game per data folder: two would each keep their own record and world
// in memory and whichever saved last would win. The lock is an flock on `stonemere.lock` in the
// folder, held for the life of this object and dropped by the system if the process dies; the
// file holds the holder's process id so a second copy can say who has the folder.
class DataFolderLock {
 public:
  static constexpr const char* FileName = "stonemere.lock";

  // The lock, or null with `error` saying which process holds it (or why it could not be taken).
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}
  int _fd;
};

}  // namespace Stonemere
