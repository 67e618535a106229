#include "platform/engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Stonemere {

namespace {

// The process id the holder wrote, or "" while it is still writing it.
std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid(text, got > 0 ? std::size_t(got) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

// The holder's pid in the file. The lock file cannot be replaced by a rename (the lock belongs to
// the file, not its name), so it is rewritten in place; a reader that races the write sees no pid.
void WritePid(int fd) {
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size())) ::fsync(fd);
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / FileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "Cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      const std::string holder = HolderOf(fd);
      error = "Another Stonemere " + (holder.empty() ? std::string() : "(process " + holder + ") ") +
              "is using the data folder " + folder.string();
    } else {
      error = "Cannot lock the data folder " + folder.string() + ": " + std::strerror(code);
    }
    ::close(fd);
    return nullptr;
  }
  WritePid(fd);
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(_fd); }

}  // namespace Stonemere
