/*
 * Appends text through POSIX calls and reports success only once the data is flushed.
 * StartOnFreshLine looks at the file's last byte and goes through Append to add a missing newline,
 * so it belongs before the first append to a file that an earlier run may have cut short.
 */
#include "platform/engine/AppendFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Stonemere {

namespace {
std::string SystemError(const char* what, const std::filesystem::path& file) {
  return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}
}  // namespace

bool AppendFile::Append(const std::filesystem::path& file, std::string_view text, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = SystemError("cannot open", file);
    return false;
  }
  bool ok = true;
  while (ok && !text.empty()) {
    // A write may take only part of the text, so the loop drops what was taken and goes on; a call
    // interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else text.remove_prefix(std::size_t(n));
  }
  if (!ok) error = SystemError("cannot write", file);
  if (ok && ::fdatasync(fd) != 0) {
    ok = false;
    error = SystemError("cannot flush", file);
  }
  ::close(fd);
  return ok;
}

bool AppendFile::StartOnFreshLine(const std::filesystem::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // nothing written yet
    error = SystemError("cannot open", file);
    return false;
  }
  // Preset to a newline so that an empty file counts as needing no mend.
  char last = '\n';
  const off_t size = ::lseek(fd, 0, SEEK_END);
  const bool read = size <= 0 || ::pread(fd, &last, 1, size - 1) == 1;
  ::close(fd);
  if (!read) {
    error = SystemError("cannot read", file);
    return false;
  }
  return last == '\n' || Append(file, "\n", error);
}

}  // namespace Stonemere
