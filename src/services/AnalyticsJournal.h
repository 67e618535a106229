#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "services/AnalyticsSender.h"
#include "services/EventStaging.h"

namespace Stonemere::Analytics {

// Every event the game logs, one JSON line each (AnalyticsEventJson), in the journal folder of
// the data folder. A worker appends them, so no frame waits for the disk. When the file would
// pass its size limit it becomes events.1.jsonl (the older ones move up one number, the oldest
// beyond the kept count is dropped) and a fresh one starts.
class AnalyticsJournal : public AnalyticsSender {
 public:
  static constexpr std::string_view FileName = "events.jsonl";

  struct Settings {
    std::filesystem::path Folder;
    std::uintmax_t LimitBytes = 1 << 20;
    int FilesKept = 3;  // rotated files besides the current one
  };

  struct Contents {
    std::vector<AnalyticsEvent> Events;
    std::vector<std::string> Problems;  // one per line skipped, naming the file and the line
  };

  explicit AnalyticsJournal(Settings settings);
  AnalyticsJournal(const AnalyticsJournal&) = delete;  // owns its thread
  // Writes everything handed over, then stops.
  ~AnalyticsJournal() override;

  void Send(const AnalyticsEvent& event) override;
  // Ready once the folder exists and the journal can be written.
  void CheckDependencies(std::function<void(int status)> done) override;
  void Pump() override;
  // Returns once everything handed over so far is written (tests, and quitting).
  void WaitIdle();

  // The journal files, oldest first.
  std::vector<std::filesystem::path> Files() const;
  // The events of one file's text. A line that does not read (a line cut short by a crash, or
  // damaged) is skipped with a problem; the rest still read.
  static Contents Read(std::string_view text, const std::string& fileName);
  static Contents ReadFiles(const std::vector<std::filesystem::path>& files);

 private:
  void Run();
  int Prepare();
  void Write(const std::vector<AnalyticsEvent>& events);
  bool AppendText(const std::string& text);
  void Rotate();
  std::filesystem::path Rotated(int number) const;

  const Settings _settings;
  const std::filesystem::path _file;
  // Worker only.
  std::uintmax_t _size = 0;
  bool _prepared = false;
  bool _failing = false;

  EventStaging _staging;  // main thread only
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::vector<AnalyticsEvent> _waiting;
  std::vector<std::function<void(int)>> _checks;
  bool _writing = false;
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace Stonemere::Analytics
