#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Stonemere {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel Level;
  std::string Text;
};

// The engine log: every line goes to stderr (unless silenced), to the log file when one is
// open, and to every live LogCapture. Safe to call from any thread.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Starts a fresh log file (the previous run's file is kept as .old). Returns false when it cannot be opened.
  static bool OpenFile(const std::filesystem::path& path);
  static void CloseFile();
  static void SetEchoToStderr(bool echo);
  static const char* LevelName(LogLevel level);
};

// Collects log lines while it lives; used by tests to assert on log texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  friend class Log;
  void Add(const LogLine& line);
  std::vector<LogLine> _lines;
};

}  // namespace Stonemere
