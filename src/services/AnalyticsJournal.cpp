/*
 * Appends events as JSON lines to a file on a worker thread, starts a new file at a size limit,
 * and reads such files back. Send and Pump move staged events to _waiting; Run takes the whole
 * queue, calls Prepare and passes the events to Write, which rotates as needed. Queues and flags
 * are shared under _mutex, and file work is done without it. Files lists the journal oldest first,
 * so ReadFiles returns its events in the order they were written.
 */
#include "services/AnalyticsJournal.h"

#include "platform/engine/AppendFile.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "services/AnalyticsEventJson.h"

namespace Stonemere::Analytics {

namespace {
// The status a check reports when the journal cannot be written.
constexpr int Unavailable = 1;
}  // namespace

AnalyticsJournal::AnalyticsJournal(Settings settings)
    : _settings(std::move(settings)), _file(_settings.Folder / FileName), _thread([this] { Run(); }) {}

AnalyticsJournal::~AnalyticsJournal() {
  // Staged events are handed over before _stopping is set; Run leaves only when both queues are
  // empty, so what is queued is still handled.
  _staging.Flush(_mutex, _waiting, true);
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

void AnalyticsJournal::Send(const AnalyticsEvent& event) {
  _staging.Add(event);
  Pump();
}

void AnalyticsJournal::Pump() {
  if (_staging.Flush(_mutex, _waiting, false)) _wake.notify_one();
}

// `done` runs on the worker thread without the lock, and before the events taken in the same pass
// are written.
void AnalyticsJournal::CheckDependencies(std::function<void(int status)> done) {
  {
    std::lock_guard lock(_mutex);
    _checks.push_back(std::move(done));
  }
  _wake.notify_one();
}

void AnalyticsJournal::WaitIdle() {
  if (_staging.Flush(_mutex, _waiting, true)) _wake.notify_one();
  std::unique_lock lock(_mutex);
  // _writing is part of the test because Run empties the queues before it works on them; empty
  // queues alone do not mean the events are written.
  _idle.wait(lock, [this] { return _waiting.empty() && _checks.empty() && !_writing; });
}

void AnalyticsJournal::Run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _stopping || !_waiting.empty() || !_checks.empty(); });
    if (_waiting.empty() && _checks.empty()) break;  // stopping with nothing left
    std::vector<AnalyticsEvent> events;
    events.swap(_waiting);
    std::vector<std::function<void(int)>> checks;
    checks.swap(_checks);
    _writing = true;
    lock.unlock();
    const int status = Prepare();
    for (auto& done : checks) done(status);
    if (!events.empty()) Write(events);
    lock.lock();
    _writing = false;
    _idle.notify_all();
  }
}

// Makes the folder and mends a line an earlier run left cut short; returns the check's status.
int AnalyticsJournal::Prepare() {
  if (_prepared) return 0;
  std::error_code ec;
  std::filesystem::create_directories(_settings.Folder, ec);
  std::string error;
  if (ec) error = "cannot create " + _settings.Folder.string() + ": " + ec.message();
  else if (AppendFile::StartOnFreshLine(_file, error)) {
    // Starts from the size an earlier run left, so the limit covers the whole file. If the size
    // cannot be read, _prepared stays false and the next call tries again.
    _size = std::filesystem::exists(_file, ec) ? std::filesystem::file_size(_file, ec) : 0;
    _prepared = !ec;
    if (ec) error = "cannot read the size of " + _file.string() + ": " + ec.message();
  }
  // Said once, not at every event that finds the journal still unwritable.
  if (!_prepared && !_failing) Log::Warning("The analytics journal cannot be written: " + error);
  _failing = !_prepared;
  return _prepared ? 0 : Unavailable;
}

void AnalyticsJournal::Write(const std::vector<AnalyticsEvent>& events) {
  // Returns at once when already prepared, otherwise tries once more. If that fails, these events
  // are given up, not queued again.
  if (Prepare() != 0) return;
  std::string text;
  for (const AnalyticsEvent& event : events) {
    const std::string line = AnalyticsEventJson::Write(event) + "\n";
    // With a limit of 1000, 600 bytes in the file, 300 gathered and a line of 150, the sum is
    // 1050: the 300 are appended, the file is rotated and the line begins the new one. The second
    // test lets a line longer than the limit go into an empty file.
    if (_size + text.size() + line.size() > _settings.LimitBytes && _size + text.size() > 0) {
      if (!AppendText(text)) return;
      text.clear();
      Rotate();
    }
    text += line;
  }
  AppendText(text);
}

bool AnalyticsJournal::AppendText(const std::string& text) {
  // Success, because Write calls this with no text when the very first line already needs a
  // rotation.
  if (text.empty()) return true;
  std::string error;
  if (!AppendFile::Append(_file, text, error)) {
    // Said once per run of failures, not once per event.
    if (!_failing) Log::Warning("Analytics events are not journaled: " + error);
    _failing = true;
    return false;
  }
  if (_failing) Log::Info("Analytics events are journaled again in " + _file.string());
  _failing = false;
  // Counted only after the append worked, so _size follows what is in the file.
  _size += text.size();
  return true;
}

std::filesystem::path AnalyticsJournal::Rotated(int number) const {
  return _settings.Folder / ("events." + std::to_string(number) + ".jsonl");
}

void AnalyticsJournal::Rotate() {
  std::error_code ec;
  std::filesystem::remove(Rotated(_settings.FilesKept), ec);
  // Goes from the highest number down so that no file is renamed over one still to be moved. With
  // three kept, 3 is removed, 2 becomes 3, 1 becomes 2 and the current file becomes 1.
  for (int n = _settings.FilesKept - 1; n >= 1; --n)
    if (std::filesystem::exists(Rotated(n), ec)) std::filesystem::rename(Rotated(n), Rotated(n + 1), ec);
  std::filesystem::rename(_file, Rotated(1), ec);
  if (ec) Log::Warning("The analytics journal " + _file.string() + " cannot be rotated: " + ec.message());
  else _size = 0;
}

std::vector<std::filesystem::path> AnalyticsJournal::Files() const {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (int n = _settings.FilesKept; n >= 1; --n)
    if (std::filesystem::exists(Rotated(n), ec)) files.push_back(Rotated(n));
  if (std::filesystem::exists(_file, ec)) files.push_back(_file);
  return files;
}

AnalyticsJournal::Contents AnalyticsJournal::Read(std::string_view text, const std::string& fileName) {
  Contents contents;
  int number = 0;
  while (!text.empty()) {
    // Blank lines are counted before they are skipped, so the numbers in the problems match the
    // file.
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const std::string where = fileName + ": line " + std::to_string(number);
    // Each written line ends with a line break, so a last line without one is reported as cut
    // short even if it would parse.
    if (end == std::string_view::npos) {
      contents.Problems.push_back(where + " is cut short (the game stopped while writing it); skipped");
      break;
    }
    AnalyticsEvent event;
    if (std::string problem; !AnalyticsEventJson::Read(line, event, problem))
      contents.Problems.push_back(where + ": " + problem + "; skipped");
    else
      contents.Events.push_back(std::move(event));
  }
  return contents;
}

AnalyticsJournal::Contents AnalyticsJournal::ReadFiles(const std::vector<std::filesystem::path>& files) {
  Contents all;
  for (const std::filesystem::path& file : files) {
    std::string text, error;
    // A file that cannot be read adds a problem and the remaining files are still read.
    if (!AtomicFile::Read(file, text, error)) {
      all.Problems.push_back(error);
      continue;
    }
    Contents one = Read(text, file.string());
    for (AnalyticsEvent& event : one.Events) all.Events.push_back(std::move(event));
    for (std::string& problem : one.Problems) all.Problems.push_back(std::move(problem));
  }
  return all;
}

}  // namespace Stonemere::Analytics
