#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/AnalyticsSender.h"

namespace Stonemere::Analytics {

// Delivers events to the collector in batches, each exactly once however the network and the
// game stop and start. A worker appends every event to the open batch in the outbox folder as
// it arrives (JSON lines, flushed to the disk); a full batch, or one that has waited long
// enough, is sealed by renaming it. Sealed batches are posted oldest first, each with the id in
// its file name, which never changes, so a collector that has seen the id already (the answer
// to an earlier post got lost) drops the copy. A batch is removed only once the collector
// answers 2xx; until then it is posted again after a back-off that doubles up to a limit, in
// this run or the next. A batch the collector refuses outright (a 4xx other than 408 or 429) is
// kept aside as .refused, so one bad batch never stops the rest.
class AnalyticsHttpSender : public AnalyticsSender {
 public:
  // Posts one batch's text with its id; returns the HTTP status, or 0 when no answer came
  // (`error` then says why). Runs on the worker.
  using Post = std::function<int(const std::string& batchId, const std::string& body, std::string& error)>;

  struct Settings {
    std::filesystem::path Outbox;
    int BatchSize = 50;
    double BatchSeconds = 5.0;
    double RetryFirstSeconds = 1.0;
    double RetryLongestSeconds = 300.0;
  };

  AnalyticsHttpSender(Settings settings, Post post);
  AnalyticsHttpSender(const AnalyticsHttpSender&) = delete;  // owns its thread
  // Keeps everything handed over in the outbox for the next run, then stops (a post under way
  // finishes first).
  ~AnalyticsHttpSender() override;

  void Send(const AnalyticsEvent& event) override;
  // Ready once the outbox folder can be written.
  void CheckDependencies(std::function<void(int status)> done) override;
  // True once everything handed over has been delivered; false when that has not happened
  // within `limit` (tests).
  bool WaitUntilDelivered(std::chrono::milliseconds limit);

 private:
  using Clock = std::chrono::steady_clock;
  struct OpenBatch {
    std::filesystem::path File;
    int Events = 0;
    Clock::time_point Opened;
  };

  void Run();
  int Prepare();
  void Append(std::vector<AnalyticsEvent>& events);
  void Seal();
  bool SealFile(const std::filesystem::path& open);
  void PostOldest();
  void SetAside(const std::filesystem::path& file, const char* suffix, const std::string& why);
  Clock::time_point NextWake() const;
  bool Delivered() const;
  std::filesystem::path NewBatchFile();

  const Settings _settings;
  const Post _post;
  // Worker only.
  bool _prepared = false;
  std::uint64_t _nextNumber = 1;
  std::vector<OpenBatch> _open;                 // at most one
  std::vector<std::filesystem::path> _sealed;   // oldest first
  double _retrySeconds = 0.0;
  Clock::time_point _retryAt{};
  bool _postFailing = false;
  bool _appendFailing = false;

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _delivered;
  std::vector<AnalyticsEvent> _waiting;
  std::vector<std::function<void(int)>> _checks;
  bool _busy = false;       // the worker holds events it took
  bool _outboxEmpty = true;  // written by the worker under the lock
  bool _stopping = false;
  std::thread _thread;
};

}  // namespace Stonemere::Analytics
