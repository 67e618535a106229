/*
 * Moves events from the main thread through files in the outbox to a post function and acts on its
 * answers. Send and Pump pass staged events to the mailbox; the worker in Run writes them to the
 * open batch, seals it and puts the oldest sealed batch into ToPost, which the next Pump posts.
 * The answer returns through the mailbox, and the worker then removes the batch, sets it aside or
 * schedules a retry. The mailbox's mutex guards what the threads share, while the batch lists
 * belong to the worker alone. One batch at a time is out for an answer.
 */
#include "services/AnalyticsHttpSender.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "platform/engine/AppendFile.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"
#include "services/AnalyticsEventJson.h"
#include "services/AnalyticsJournal.h"

namespace Stonemere::Analytics {

namespace {
// The suffix is the batch's state on disk. Number and id stay the same when a batch is sealed, so
// an open file and its sealed form differ in nothing else.
constexpr const char* OpenSuffix = ".open";
constexpr const char* SealedSuffix = ".jsonl";
constexpr int Unavailable = 1;

// 128 random bits: no two batches, on any device, share an id.
std::string NewBatchId() {
  std::random_device random;
  char text[33];
  // Four 32-bit values of eight hex digits each make 32 characters, plus the closing zero: 33.
  // ParseBatchName demands the same 32, so the two must change together.
  std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
  return text;
}

// A batch file is "<number>-<id><suffix>"; false for anything else in the folder.
bool ParseBatchName(const std::filesystem::path& file, std::uint64_t& number, std::string& id) {
  // For "000000000007-<32 characters>.open" the dash is at 12, the number is 7 and the id is the
  // rest of the stem.
  const std::string stem = file.stem().string();
  const std::size_t dash = stem.find('-');
  // At most 19 digits, which a 64-bit number always holds.
  if (dash == 0 || dash == std::string::npos || dash > 19 || stem.size() - dash - 1 != 32) return false;
  if (!std::all_of(stem.begin(), stem.begin() + std::ptrdiff_t(dash), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  number = std::stoull(stem.substr(0, dash));
  id = stem.substr(dash + 1);
  return true;
}

// Collectors answer 408 and 429 for "try again later"; other 4xx mean the batch itself is refused.
bool Refused(int status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

std::string Lines(const std::vector<AnalyticsEvent>& events) {
  std::string text;
  for (const AnalyticsEvent& event : events) text += AnalyticsEventJson::Write(event) + "\n";
  return text;
}

// The events of a batch file; a line that does not read is logged and left out (`damaged`).
bool ReadBatch(const std::filesystem::path& file, std::vector<AnalyticsEvent>& events, bool& damaged) {
  // False means the file could not be read at all. A file with damaged lines still gives true,
  // with the events that did read.
  std::string text, error;
  if (!AtomicFile::Read(file, text, error)) {
    Log::Warning("The analytics outbox cannot be read: " + error);
    return false;
  }
  AnalyticsJournal::Contents contents = AnalyticsJournal::Read(text, file.string());
  for (const std::string& problem : contents.Problems) Log::Warning("Analytics outbox: " + problem);
  events = std::move(contents.Events);
  damaged = !contents.Problems.empty();
  return true;
}
}  // namespace

// The thread starts as the last member, once everything Run uses has been built; a member declared
// after _thread could be used before it exists.
AnalyticsHttpSender::AnalyticsHttpSender(Settings settings, Post post)
    : _settings(std::move(settings)), _post(std::move(post)), _thread([this] { Run(); }) {}

AnalyticsHttpSender::~AnalyticsHttpSender() {
  // Staged events go to the mailbox before Stopping is set, because the worker leaves as soon as
  // it has made a pass with Stopping set and finds Waiting empty.
  _staging.Flush(_mailbox->Mutex, _mailbox->Waiting, true);
  {
    std::lock_guard lock(_mailbox->Mutex);
    _mailbox->Stopping = true;
  }
  _mailbox->Wake.notify_one();
  _thread.join();
}

// The returned function holds `client` by reference, so the client must outlive it. A response
// that was not received becomes status 0, which HandleAnswer treats as a reason to retry.
AnalyticsHttpSender::Post AnalyticsHttpSender::HttpPost(HttpClient& client, std::string endpoint) {
  return [&client, endpoint = std::move(endpoint)](const std::string& batchId, const std::string& body, Answered answered) {
    HttpRequest request;
    request.Method = "POST";
    request.Url = endpoint;
    request.Headers = {"Content-Type: application/x-ndjson", "Idempotency-Key: " + batchId};
    request.Body = body;
    client.Send(std::move(request), [answered = std::move(answered)](const HttpResponse& response) {
      answered(response.Received ? int(response.Status) : 0, response.Error);
    });
  };
}

void AnalyticsHttpSender::Send(const AnalyticsEvent& event) {
  _staging.Add(event);
  if (_staging.Flush(_mailbox->Mutex, _mailbox->Waiting, false)) _mailbox->Wake.notify_one();
}

// `done` is called on the worker thread, without the lock, after the next try at preparing the
// outbox; it gets 0 on success.
void AnalyticsHttpSender::CheckDependencies(std::function<void(int status)> done) {
  {
    std::lock_guard lock(_mailbox->Mutex);
    _mailbox->Checks.push_back(std::move(done));
  }
  _mailbox->Wake.notify_one();
}

void AnalyticsHttpSender::Pump() {
  if (_staging.Flush(_mailbox->Mutex, _mailbox->Waiting, false)) _mailbox->Wake.notify_one();
  // If the worker has the lock, the batch stays in ToPost for a later Pump and the main thread
  // does not wait.
  std::unique_lock lock(_mailbox->Mutex, std::try_to_lock);
  if (!lock.owns_lock() || !_mailbox->ToPost) return;
  const Outgoing post = std::move(*_mailbox->ToPost);
  // Moving out of an optional leaves it engaged, so without the reset the next Pump would post an
  // emptied batch.
  _mailbox->ToPost.reset();
  // Unlocked before posting, since an answer given straight away locks the same mutex and would
  // deadlock. The callback holds the mailbox by shared pointer, not `this`, so it can still run
  // after the sender is destroyed.
  lock.unlock();
  _post(post.Id, post.Body, [mailbox = _mailbox](int status, const std::string& error) {
    {
      std::lock_guard answerLock(mailbox->Mutex);
      mailbox->Answered = Answer{status, error};
    }
    mailbox->Wake.notify_one();
  });
}

// Main thread only, as it reads _staging. ToPost needs no test of its own: a batch being posted
// stays in _sealed until it is answered, which keeps OutboxEmpty false.
bool AnalyticsHttpSender::Delivered() const {
  std::lock_guard lock(_mailbox->Mutex);
  return _staging.Empty() && _mailbox->Waiting.empty() && !_mailbox->Busy && _mailbox->OutboxEmpty;
}

// Each pass takes what the mailbox holds, does the file work without the lock, then publishes the
// result under it. A stopping pass seals the open batch but posts nothing.
void AnalyticsHttpSender::Run() {
  Mailbox& mailbox = *_mailbox;
  std::vector<AnalyticsEvent> unwritten;  // taken but not yet in a batch file
  std::unique_lock lock(mailbox.Mutex);
  for (;;) {
    // NextWake gives the maximum when no batch is due, and the wait then has no deadline. The
    // condition is tested under the lock, so a change made under it just before the wait is not
    // missed.
    const auto woken = [&] { return mailbox.Stopping || !mailbox.Waiting.empty() || !mailbox.Checks.empty() || mailbox.Answered; };
    if (const Clock::time_point wake = NextWake(); wake == Clock::time_point::max()) mailbox.Wake.wait(lock, woken);
    else mailbox.Wake.wait_until(lock, wake, woken);
    // Swapped, not copied, so the main thread's Send never waits long for the lock.
    std::vector<AnalyticsEvent> taken;
    taken.swap(mailbox.Waiting);
    std::vector<std::function<void(int)>> checks;
    checks.swap(mailbox.Checks);
    const std::optional<Answer> answer = std::move(mailbox.Answered);
    // Reset for the same reason as ToPost in Pump: a moved-from optional is still engaged and
    // would keep waking the worker.
    mailbox.Answered.reset();
    const bool stopping = mailbox.Stopping;
    mailbox.Busy = true;
    lock.unlock();

    // New events go behind the ones left from a failed write, which keeps them in the order they
    // were sent.
    if (unwritten.empty()) unwritten.swap(taken);
    else unwritten.insert(unwritten.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
    const int status = Prepare();
    for (auto& done : checks) done(status);
    std::optional<Outgoing> post;
    if (_prepared) {
      // The order matters: events are written before the open batch may be sealed, and the answer
      // is handled before NextPost, so a delivered batch can be followed by the next one in the
      // same pass.
      Append(unwritten);
      if (!_open.empty() && (stopping || Clock::now() >= _open.front().Opened + std::chrono::duration<double>(_settings.BatchSeconds)))
        Seal();
      if (answer) HandleAnswer(*answer);
      if (!stopping && !_awaitingAnswer && !_sealed.empty() && Clock::now() >= _retryAt) post = NextPost();
    }

    lock.lock();
    if (post) {
      mailbox.ToPost = std::move(post);
      _awaitingAnswer = true;
    }
    // Busy and OutboxEmpty change under one lock, so Delivered cannot catch a moment when taken
    // events are counted nowhere.
    mailbox.Busy = false;
    mailbox.OutboxEmpty = unwritten.empty() && _open.empty() && _sealed.empty();
    if (stopping && mailbox.Waiting.empty()) break;
  }
}

// Makes the outbox and takes over what an earlier run left in it: its open batch is sealed (a
// line cut short by a crash is left out), and its sealed ones are sent first.
int AnalyticsHttpSender::Prepare() {
  if (_prepared) return 0;
  std::error_code ec;
  std::filesystem::create_directories(_settings.Outbox, ec);
  if (ec) {
    if (!_appendFailing)
      Log::Warning("The analytics outbox " + _settings.Outbox.string() + " cannot be made: " + ec.message());
    // Keeps the warning to one per run of failures. _prepared stays false, so the next pass tries
    // again while the events wait in `unwritten`.
    _appendFailing = true;
    return Unavailable;
  }
  AtomicFile::RemoveLeftovers(_settings.Outbox);
  std::vector<std::filesystem::path> batches;
  for (const auto& entry : std::filesystem::directory_iterator(_settings.Outbox, ec)) {
    std::uint64_t number = 0;
    std::string id;
    const std::string suffix = entry.path().extension().string();
    if ((suffix != OpenSuffix && suffix != SealedSuffix) || !ParseBatchName(entry.path(), number, id)) continue;
    // Numbering continues above the highest number found: with 3 and 7 in the folder the next
    // batch is 8, so new batches sort after the old ones.
    _nextNumber = std::max(_nextNumber, number + 1);
    batches.push_back(entry.path());
  }
  // Sorting paths as text gives age order because the numbers are padded with zeros. It also puts
  // the sealed and open forms of one batch side by side, which the unique call below needs.
  std::sort(batches.begin(), batches.end());
  for (const std::filesystem::path& batch : batches)
    if (batch.extension() == SealedSuffix || SealFile(batch))
      _sealed.push_back(std::filesystem::path(batch).replace_extension(SealedSuffix));
  // A crash while a batch was being sealed can leave it both open and sealed: one is posted.
  _sealed.erase(std::unique(_sealed.begin(), _sealed.end()), _sealed.end());
  _prepared = true;
  _appendFailing = false;
  return 0;
}

std::filesystem::path AnalyticsHttpSender::NewBatchFile() {
  char number[24];
  // Twelve digits with leading zeros: unpadded, "10" would sort before "9".
  std::snprintf(number, sizeof number, "%012" PRIu64, _nextNumber++);
  return _settings.Outbox / (std::string(number) + "-" + NewBatchId() + OpenSuffix);
}

// Fills the open batch, sealing each that reaches its size. What cannot be written stays in
// `events` for the next try.
void AnalyticsHttpSender::Append(std::vector<AnalyticsEvent>& events) {
  std::size_t written = 0;
  while (written < events.size()) {
    if (_open.empty()) _open.push_back({NewBatchFile(), 0, Clock::now()});
    OpenBatch& open = _open.front();
    // Takes no more than the open batch has room for. With a BatchSize of 50, 45 events in the
    // batch and 12 to write, 5 fill and seal it and 7 start a new one. BatchSize must be at least
    // 1, or the loop makes no progress.
    const std::size_t take = std::min(events.size() - written, std::size_t(_settings.BatchSize - open.Events));
    const std::vector<AnalyticsEvent> part(events.begin() + std::ptrdiff_t(written),
                                           events.begin() + std::ptrdiff_t(written + take));
    std::string error;
    if (!AppendFile::Append(open.File, Lines(part), error)) {
      if (!_appendFailing) Log::Warning("Analytics events cannot be kept for sending: " + error + "; tried again later");
      _appendFailing = true;
      break;
    }
    _appendFailing = false;
    // Counted only after the append succeeded, so the erase below removes just the events that
    // reached a file.
    written += take;
    open.Events += int(take);
    if (open.Events >= _settings.BatchSize) Seal();
  }
  events.erase(events.begin(), events.begin() + std::ptrdiff_t(written));
}

void AnalyticsHttpSender::Seal() {
  const std::filesystem::path open = _open.front().File;
  // Cleared whether or not sealing works, so the next event starts a new batch and the old file
  // gets no more lines.
  _open.clear();
  if (SealFile(open)) _sealed.push_back(std::filesystem::path(open).replace_extension(SealedSuffix));
}

// The rename is what seals: a batch is sent only once it can no longer grow, so its id always
// stands for the same events. Rewrites a batch with a line cut short without that line.
bool AnalyticsHttpSender::SealFile(const std::filesystem::path& open) {
  const std::filesystem::path sealed = std::filesystem::path(open).replace_extension(SealedSuffix);
  std::vector<AnalyticsEvent> events;
  bool damaged = false;
  if (!ReadBatch(open, events, damaged)) return false;
  std::error_code ec;
  // An empty batch is deleted instead of sealed; false then means there is nothing to post.
  if (events.empty()) {
    std::filesystem::remove(open, ec);
    return false;
  }
  if (damaged) {
    if (std::string error; !AtomicFile::Write(sealed, Lines(events), error)) {
      Log::Warning("The analytics outbox cannot be written: " + error);
      return false;
    }
    // Removed only after the sealed copy is written, so a crash in between leaves both files and
    // loses no events.
    std::filesystem::remove(open, ec);
    return true;
  }
  std::filesystem::rename(open, sealed, ec);
  if (ec) Log::Warning("The analytics batch " + open.string() + " cannot be sealed: " + ec.message());
  return !ec;
}

// The oldest sealed batch as it is to be posted; a batch without a readable event is dropped.
std::optional<AnalyticsHttpSender::Outgoing> AnalyticsHttpSender::NextPost() {
  // The batch returned stays at the front of _sealed, where HandleAnswer expects it; batches
  // sealed meanwhile join at the back. Its text is read from the file again for each post, so a
  // retry needs nothing kept in memory.
  while (!_sealed.empty()) {
    const std::filesystem::path file = _sealed.front();
    std::uint64_t number = 0;
    std::string id;
    std::vector<AnalyticsEvent> events;
    bool damaged = false;
    if (ParseBatchName(file, number, id) && ReadBatch(file, events, damaged) && !events.empty())
      return Outgoing{id, Lines(events)};
    std::error_code ec;
    if (events.empty()) std::filesystem::remove(file, ec);
    _sealed.erase(_sealed.begin());
  }
  return std::nullopt;
}

// A 2xx removes the front batch, a refusal sets it aside, and the rest, such as 0, 408, 429 or
// 503, leaves it in front and delays the next post.
void AnalyticsHttpSender::HandleAnswer(const Answer& answer) {
  _awaitingAnswer = false;
  if (_sealed.empty()) return;
  const std::filesystem::path file = _sealed.front();
  if (answer.Status >= 200 && answer.Status < 300) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    _sealed.erase(_sealed.begin());
    _retrySeconds = 0.0;
    if (_postFailing) Log::Info("Analytics batches are delivered again");
    _postFailing = false;
    return;
  }
  if (Refused(answer.Status)) {
    SetAside(file, ".refused", "the collector refused it with status " + std::to_string(answer.Status));
    _sealed.erase(_sealed.begin());
    return;
  }
  // With the default settings the waits are 1, 2, 4 and so on up to 256 seconds, then 300, since
  // doubling 256 passes the limit. A delivery sets the wait back to 0, so the next failure starts
  // from the first step.
  _retrySeconds = _retrySeconds == 0.0 ? _settings.RetryFirstSeconds
                                       : std::min(2.0 * _retrySeconds, _settings.RetryLongestSeconds);
  _retryAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_retrySeconds));
  if (!_postFailing)
    Log::Warning("Analytics batches cannot be delivered now (" +
                 (answer.Status ? "status " + std::to_string(answer.Status) : answer.Error) +
                 "); they stay in the outbox and are sent again later");
  _postFailing = true;
}

void AnalyticsHttpSender::SetAside(const std::filesystem::path& file, const char* suffix, const std::string& why) {
  std::error_code ec;
  // The suffix is added after ".jsonl", so the file's extension becomes ".refused" and Prepare
  // passes over it in later runs.
  std::filesystem::rename(file, std::filesystem::path(file).concat(suffix), ec);
  Log::Warning("The analytics batch " + file.string() + " is kept aside as " + suffix + ": " + why);
}

// The earlier of the open batch's age limit and the retry time. While an answer is awaited the
// retry time is left out, because the answer itself wakes the worker.
AnalyticsHttpSender::Clock::time_point AnalyticsHttpSender::NextWake() const {
  Clock::time_point wake = Clock::time_point::max();
  if (!_open.empty())
    wake = _open.front().Opened + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_settings.BatchSeconds));
  if (!_sealed.empty() && !_awaitingAnswer) wake = std::min(wake, _retryAt);
  return wake;
}

}  // namespace Stonemere::Analytics
