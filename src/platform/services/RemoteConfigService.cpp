/*
 * Fetches named numbers over HTTP and answers lookups from them, falling back to registered
 * defaults. FetchAsync sends the request, Received judges the answer and stores a good payload in
 * _fetched, and Activate copies that to _active, which the getters read first. Lookups therefore
 * do not change in the middle of a session until Activate is called. Every failure goes through
 * Fail, which touches only the status and the reason. Nothing here locks, so all calls belong on
 * the thread that polls the HTTP client.
 */
#include "platform/services/RemoteConfigService.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"

namespace Stonemere {

namespace {

constexpr long TooManyRequests = 429;

// Cut toward zero and held inside 64 bits: a remote 1e30 must not become undefined behaviour.
std::int64_t TruncatedLong(double value) {
  if (std::isnan(value)) return 0;
  // The largest 64-bit integer has no exact double and would round up to 2^63, so the limit is
  // 2^63 itself and is compared with >=. 2.9 gives 2, -2.9 gives -2 and 1e30 gives the maximum.
  constexpr double limit = 9223372036854775808.0;  // 2^63
  if (value >= limit) return std::numeric_limits<std::int64_t>::max();
  if (value <= -limit) return std::numeric_limits<std::int64_t>::min();
  return std::int64_t(value);
}

}  // namespace

RemoteConfigService::RemoteConfigService(HttpClient& http, std::string sourceUrl, long connectTimeoutMs,
                                         long timeoutMs, double throttleSeconds)
    : _http(http),
      _sourceUrl(std::move(sourceUrl)),
      _connectTimeoutMs(connectTimeoutMs),
      _timeoutMs(timeoutMs),
      _throttleSeconds(throttleSeconds) {}

RemoteConfigService::~RemoteConfigService() {
  // The callbacks hold this object's address, so none may run after it. The HTTP client must
  // outlive the service.
  for (const std::uint64_t id : _inFlight) _http.Cancel(id);
}

void RemoteConfigService::FetchAsync(Continuation continuation) {
  // Within the wait no request is made, and the continuation runs before FetchAsync returns.
  // _throttledUntil starts at the clock's epoch, so the first fetch passes.
  if (Clock::now() < _throttledUntil) {
    Fail(FetchFailureReason::Throttled, continuation);
    return;
  }
  if (_sourceUrl.empty()) {
    Log::Warning("There is no remote settings source; the current values stay");
    Fail(FetchFailureReason::Error, continuation);
    return;
  }
  HttpRequest request;
  request.Url = _sourceUrl;
  request.ConnectTimeoutMs = _connectTimeoutMs;
  request.TimeoutMs = _timeoutMs;
  request.AllowLocalFile = _sourceUrl.rfind("file://", 0) == 0;  // the deployment settings chose it
  _status = LastFetchStatus::Pending;
  // The callback needs an id that Send returns only after taking the callback, so both share this
  // cell. Poll runs the callback later on this same thread, when the id is filled in.
  auto id = std::make_shared<std::uint64_t>(0);
  *id = _http.Send(std::move(request), [this, id, continuation = std::move(continuation)](const HttpResponse& response) {
    _inFlight.erase(*id);
    Received(response, continuation);
  });
  _inFlight.insert(*id);
}

void RemoteConfigService::Received(const HttpResponse& response, const Continuation& continuation) {
  if (response.Received && response.Status == TooManyRequests) {
    double seconds = _throttleSeconds;
    const std::string retryAfter = response.Header("retry-after");
    // Only one to six digits are taken, so stod cannot throw and the wait stays below a million
    // seconds. "120" waits two minutes; the date form of the header keeps _throttleSeconds.
    if (!retryAfter.empty() && retryAfter.find_first_not_of("0123456789") == std::string::npos && retryAfter.size() < 7)
      seconds = std::stod(retryAfter);
    _throttledUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Fail(FetchFailureReason::Throttled, continuation);
    return;
  }
  if (!response.Ok()) {
    Log::Warning("Cannot fetch the remote settings from " + SourceForLog() + ": " +
                 (response.Received ? "the answer is HTTP " + std::to_string(response.Status) : response.Error) +
                 "; the current values stay");
    Fail(FetchFailureReason::Error, continuation);
    return;
  }
  std::map<std::string, double> values;
  std::string problem;
  if (!ParsePayload(response.Body, SourceForLog(), values, problem)) {
    Log::Warning(problem + "; the current values stay");
    Fail(FetchFailureReason::Error, continuation);
    return;
  }
  // Replaces an earlier fetch that was never activated; the two are not merged.
  _fetched = std::move(values);
  _fetchedNew = true;
  _fetchTime = Clock::now();
  _status = LastFetchStatus::Success;
  _failureReason = FetchFailureReason::None;
  RemoteFetchTask task;
  task.IsCompleted = true;
  // Runs last, so the continuation already sees the new status and may call Activate itself.
  if (continuation) continuation(task);
}

// _fetched, _active and _fetchTime stay as they are, so values from an earlier success can still
// be activated after a failure.
void RemoteConfigService::Fail(FetchFailureReason reason, const Continuation& continuation) {
  _status = LastFetchStatus::Failure;
  _failureReason = reason;
  RemoteFetchTask task;
  task.IsFaulted = true;
  if (continuation) continuation(task);
}

bool RemoteConfigService::Activate() {
  if (!_fetchedNew) return false;
  // The whole set is replaced: a key missing from the new payload goes back to its default, not to
  // its previous remote value.
  _active = _fetched;
  _fetchedNew = false;
  return true;
}

double RemoteConfigService::GetDouble(const std::string& key) const {
  if (const auto it = _active.find(key); it != _active.end()) return it->second;
  const auto it = _defaults.find(key);
  if (it == _defaults.end()) return 0.0;
  return std::visit([](auto value) { return double(value); }, it->second);
}

std::int64_t RemoteConfigService::GetLong(const std::string& key) const {
  if (const auto it = _active.find(key); it != _active.end()) return TruncatedLong(it->second);
  const auto it = _defaults.find(key);
  if (it == _defaults.end()) return 0;
  // A whole default is returned without passing through double, which would lose digits above
  // 2^53: 9007199254740993 would come back as 9007199254740992.
  if (const auto* whole = std::get_if<std::int64_t>(&it->second)) return *whole;
  return TruncatedLong(std::get<double>(it->second));
}

std::string RemoteConfigService::TimeText(Clock::time_point time) {
  const std::time_t seconds = Clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

// Without a '?' find gives npos, and substr then keeps the whole text.
std::string RemoteConfigService::SourceForLog() const { return _sourceUrl.substr(0, _sourceUrl.find('?')); }

bool RemoteConfigService::ParsePayload(const std::string& text, const std::string& source,
                                       std::map<std::string, double>& values, std::string& problem) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, source);
    const JsonFields root = JsonFields::Root(document, source);
    // Filled apart from `values`, because As can throw at a later member after earlier ones were
    // read; only a complete read is moved out.
    std::map<std::string, double> read;
    for (const auto& [key, value] : document.items()) read[key] = root.As<double>(value, root.PathOf(key.c_str()));
    values = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    problem = e.what();
    return false;
  }
}

}  // namespace Stonemere
