/*
 * Hands each log line to the live captures, stderr and the open file under one mutex, so lines
 * from different threads do not mix. The same mutex guards the lines stored in each LogCapture,
 * which registers itself on construction and unregisters on destruction.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace Stonemere {

namespace {
struct LogState {
  std::mutex Mutex;
  std::FILE* File = nullptr;
  bool EchoToStderr = true;
  std::vector<LogCapture*> Captures;
};
// Built on first use, so code that logs during static initialisation already finds it.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  const LogLine line{level, std::string(text)};
  for (LogCapture* capture : s.Captures) capture->Add(line);
  // The explicit length is needed because a string_view need not end in a null character.
  if (s.EchoToStderr) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
  if (s.File) {
    std::fprintf(s.File, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    // Flushed after each line so that the lines before a crash are not lost in the buffer.
    std::fflush(s.File);
  }
}

bool Log::OpenFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (std::filesystem::exists(path, ec)) {
    std::filesystem::path old = path;
    // Appends to the whole name: game.log becomes game.log.old, replacing an earlier one.
    old += ".old";
    std::filesystem::rename(path, old, ec);
  }
  std::FILE* f = std::fopen(path.c_str(), "w");
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  if (s.File) std::fclose(s.File);
  // When opening failed this stores null, so file logging stops even if another file was open
  // before.
  s.File = f;
  return f != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  if (s.File) std::fclose(s.File);
  s.File = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  s.EchoToStderr = echo;
}

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  s.Captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.Mutex);
  std::erase(s.Captures, this);
}

// Write calls this with the mutex held; locking it again here would deadlock.
void LogCapture::Add(const LogLine& line) { _lines.push_back(line); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(State().Mutex);
  return _lines;
}

// Counts lines whose whole text equals `text`; a partial match does not count.
int LogCapture::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(State().Mutex);
  return int(std::count_if(_lines.begin(), _lines.end(),
                           [&](const LogLine& l) { return l.Level == level && l.Text == text; }));
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }

void LogCapture::Clear() {
  std::lock_guard lock(State().Mutex);
  _lines.clear();
}

}  // namespace Stonemere
