#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/AnalyticsSender.h"
#include "services/EventStaging.h"

namespace Stonemere {
class HttpClient;
}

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
  // Posts one batch's text with its id and calls `answered` with the HTTP status, or 0 and why
  // when no answer came. Called on the main thread, from Pump; `answered` may run on any thread,
  // also after the sender is gone.
  using Answered = std::function<void(int status, const std::string& error)>;
  using Post = std::function<void(const std::string& batchId, const std::string& body, Answered answered)>;

  struct Settings {
    std::filesystem::path Outbox;
    int BatchSize = 50;
    double BatchSeconds = 5.0;
    double RetryFirstSeconds = 1.0;
    double RetryLongestSeconds = 300.0;
  };

  AnalyticsHttpSender(Settings settings, Post post);
  AnalyticsHttpSender(const AnalyticsHttpSender&) = delete;  // owns its thread
  // Keeps everything handed over in the outbox for the next run, then stops; a batch whose
  // answer has not come yet is posted again next run.
  ~AnalyticsHttpSender() override;

  // Posts through `client` to `endpoint`, the batch id in the "Idempotency-Key" header.
  static Post HttpPost(HttpClient& client, std::string endpoint);

  void Send(const AnalyticsEvent& event) override;
  // Ready once the outbox folder can be written.
  void CheckDependencies(std::function<void(int status)> done) override;
  // Hands over the events Send could not and the batch the worker has ready to the post.
  // Only tries the lock it shares with the worker.
  void Pump() override;
  // Everything handed over has been delivered (tests).
  bool Delivered() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct OpenBatch {
    std::filesystem::path File;
    int Events = 0;
    Clock::time_point Opened;
  };
  struct Outgoing {
    std::string Id;
    std::string Body;
  };
  struct Answer {
    int Status = 0;
    std::string Error;
  };
  // What the worker shares with the main thread and with answers, which may outlive the sender.
  struct Mailbox {
    std::mutex Mutex;
    std::condition_variable Wake;
    std::vector<AnalyticsEvent> Waiting;
    std::vector<std::function<void(int)>> Checks;
    std::optional<Outgoing> ToPost;
    std::optional<Answer> Answered;
    bool Busy = false;        // the worker holds what it took
    bool OutboxEmpty = true;  // nothing taken is still to be delivered
    bool Stopping = false;
  };

  void Run();
  int Prepare();
  void Append(std::vector<AnalyticsEvent>& events);
  void Seal();
  bool SealFile(const std::filesystem::path& open);
  std::optional<Outgoing> NextPost();
  void HandleAnswer(const Answer& answer);
  void SetAside(const std::filesystem::path& file, const char* suffix, const std::string& why);
  Clock::time_point NextWake() const;
  std::filesystem::path NewBatchFile();

  const Settings _settings;
  const Post _post;
  const std::shared_ptr<Mailbox> _mailbox = std::make_shared<Mailbox>();
  EventStaging _staging;  // main thread only
  // Worker only.
  bool _prepared = false;
  std::uint64_t _nextNumber = 1;
  std::vector<OpenBatch> _open;                // at most one
  std::vector<std::filesystem::path> _sealed;  // oldest first
  bool _awaitingAnswer = false;                // for the oldest sealed batch
  double _retrySeconds = 0.0;
  Clock::time_point _retryAt{};
  bool _postFailing = false;
  bool _appendFailing = false;
  std::thread _thread;
};

}  // namespace Stonemere::Analytics
