/*
 * Replaces files so that a reader finds either the old contents or the new, never a part. Both
 * writers put the data into a temporary file in the target's folder and rename it over the target;
 * WriteKeepingBackup gives the old contents a second name in between. The helpers note the cause
 * of a failure in t_failedErrno, which Report turns into the caller's failure kind, so each writer
 * clears it first.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace Stonemere {

namespace {
// The reason of the last failed call in this thread's write, kept beside its message.
thread_local int t_failedErrno = 0;

// Call this straight after the failing call, before a clean-up such as unlink can change errno.
std::string SystemError(const std::string& what, const std::filesystem::path& file) {
  t_failedErrno = errno;
  return what + " " + file.string() + ": " + std::strerror(errno);
}

bool Report(bool ok, WriteFailure* failure) {
  // A failure that left no error number is reported as EIO.
  if (failure) *failure = ok ? WriteFailure::None : WriteFailureFromErrno(t_failedErrno ? t_failedErrno : EIO);
  return ok;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may store less than asked, so the next round starts after the bytes it took.
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// A rename is recorded in the folder, which needs its own fsync for the new name to survive a
// power cut. Failure is ignored, since the new file is already in place.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

namespace {
// Writes the data under a fresh temporary name beside `file`; empty path on failure.
std::filesystem::path WriteTemporary(const std::filesystem::path& file, const void* data, std::size_t size,
                                     std::string& error, bool sync) {
  std::error_code ec;
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    t_failedErrno = ec.value();
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return {};
  }
  static thread_local std::mt19937_64 random{std::random_device{}()};
  // Staying in the target's folder keeps the rename within one file system, which it needs. The
  // process id and a random number keep concurrent writers apart, as in save.dat.tmp4321-77.
  std::filesystem::path temporary = file;
  temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("cannot create", temporary);
    return {};
  }
  bool ok = WriteAll(fd, static_cast<const char*>(data), size);
  if (!ok) error = SystemError("cannot write", temporary);
  // The data has to reach the disk before the rename, or a power cut could leave the final name on
  // a file without its contents.
  if (ok && sync && ::fsync(fd) != 0) {
    error = SystemError("cannot flush", temporary);
    ok = false;
  }
  // The close stands first in the test so that the descriptor is released after a failed write
  // too, and the earlier error is the one kept.
  if (::close(fd) != 0 && ok) {
    error = SystemError("cannot close", temporary);
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return {};
  }
  return temporary;
}

bool MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& file, std::string& error) {
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = SystemError("cannot rename into place", file);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Makes `backup` a copy of `file` without a moment where `backup` is half written: a hard
// link renamed into place, or a full atomic copy where links are not supported.
bool KeepBackup(const std::filesystem::path& file, const std::filesystem::path& backup, std::string& error,
                bool sync) {
  // Creating a link fails when the name is taken, so one left by an interrupted run is removed
  // first.
  std::filesystem::path link = backup;
  link += ".link";
  ::unlink(link.c_str());
  // The link shares the old file's data. That data stays as it was because the writers here
  // replace the name and do not write into the existing file.
  if (::link(file.c_str(), link.c_str()) == 0) return MoveIntoPlace(link, backup, error);
  std::string contents;
  if (!AtomicFile::Read(file, contents, error)) return false;
  return AtomicFile::Write(backup, contents, error, sync);
}
}  // namespace

// Without sync both flushes are skipped: readers still never see half a file, but a power cut may
// lose the new contents.
bool AtomicFile::Write(const std::filesystem::path& file, const void* data, std::size_t size, std::string& error,
                       bool sync, WriteFailure* failure) {
  t_failedErrno = 0;
  const std::filesystem::path temporary = WriteTemporary(file, data, size, error, sync);
  if (temporary.empty() || !MoveIntoPlace(temporary, file, error)) return Report(false, failure);
  if (sync) SyncFolder(file.parent_path());
  return Report(true, failure);
}

bool AtomicFile::WriteKeepingBackup(const std::filesystem::path& file, const std::filesystem::path& backup,
                                    const void* data, std::size_t size, std::string& error, bool sync,
                                    WriteFailure* failure) {
  t_failedErrno = 0;
  const std::filesystem::path temporary = WriteTemporary(file, data, size, error, sync);
  if (temporary.empty()) return Report(false, failure);
  std::error_code ec;
  // The original keeps its name while the backup is made, so a crash before the final rename
  // leaves the old contents under both names. A first write has nothing to back up.
  if (std::filesystem::exists(file, ec) && !KeepBackup(file, backup, error, sync)) {
    ::unlink(temporary.c_str());
    error = "cannot keep a backup of " + file.string() + ": " + error;
    return Report(false, failure);
  }
  if (!MoveIntoPlace(temporary, file, error)) return Report(false, failure);
  if (sync) SyncFolder(file.parent_path());
  return Report(true, failure);
}

// Temporaries of any process match, even one being written now, so call this while no write to the
// file is running.
int AtomicFile::RemoveLeftovers(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string temporaryPrefix = file.filename().string() + ".tmp";
  const std::string backupLink = ".link";
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const bool temporary = name.starts_with(temporaryPrefix);
    // A link is found only if the backup's name begins with the file's own, as save.dat.bak.link
    // does for save.dat.
    const bool link = name.starts_with(file.filename().string()) && name.ends_with(backupLink);
    if ((temporary || link) && std::filesystem::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

bool AtomicFile::Read(const std::filesystem::path& file, std::string& contents, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = SystemError("cannot open", file);
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Copying an empty file sets the fail bit on the buffer, not on the input, so an empty file
  // reads as an empty string and not as an error.
  if (in.bad()) {
    error = SystemError("cannot read", file);
    return false;
  }
  contents = buffer.str();
  return true;
}

}  // namespace Stonemere
