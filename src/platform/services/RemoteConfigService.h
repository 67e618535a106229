#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace Stonemere {

class HttpClient;
struct HttpResponse;

// How a fetch ended, as the caller's continuation sees it.
struct RemoteFetchTask {
  bool IsCanceled = false;
  bool IsFaulted = false;
  bool IsCompleted = false;
};

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { None = 0, Throttled = 1, Error = 2 };

// The remote settings service: registered defaults, a fetch of a JSON object of numbers from
// the source the deployment settings name (an http(s) address or a local file, both read on the
// HTTP client's worker), and the fetched values made active on request. A fetch never waits:
// its continuation runs when the HTTP client's answers are collected on the main thread.
//
// A payload that is not a JSON object of numbers changes nothing: the fetch fails with a
// warning naming the source and the problem, and the active values stay.
class RemoteConfigService {
 public:
  using Default = std::variant<std::int64_t, double>;
  using Clock = std::chrono::system_clock;
  using Continuation = std::function<void(const RemoteFetchTask&)>;

  // `sourceUrl` empty: every fetch fails (no remote source set up).
  RemoteConfigService(HttpClient& http, std::string sourceUrl, long connectTimeoutMs, long timeoutMs,
                      double throttleSeconds);
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  void SetDefaults(std::map<std::string, Default> defaults) { _defaults = std::move(defaults); }
  // Always asks the source (no cache age); `continuation` runs once, on the thread that polls
  // the HTTP client.
  void FetchAsync(Continuation continuation);
  // Makes the last fetched values the active ones; false when there is nothing new.
  bool Activate();

  // A key neither fetched nor registered reads as 0.
  double GetDouble(const std::string& key) const;
  // A fraction is cut toward zero; a value beyond 64 bits is held at the nearest limit.
  std::int64_t GetLong(const std::string& key) const;

  LastFetchStatus Status() const { return _status; }
  FetchFailureReason FailureReason() const { return _failureReason; }
  Clock::time_point ThrottledEndTime() const { return _throttledUntil; }
  Clock::time_point FetchTime() const { return _fetchTime; }
  // "YYYY-MM-DD HH:MM:SS UTC", for log lines.
  static std::string TimeText(Clock::time_point time);

  // Reads a payload: a JSON object whose members are numbers (other members refuse it); false
  // with `problem` ("<source>: <key>: <problem>") and `values` untouched when it does not read.
  static bool ParsePayload(const std::string& text, const std::string& source, std::map<std::string, double>& values,
                           std::string& problem);

 private:
  void Fail(FetchFailureReason reason, const Continuation& continuation);
  void Received(const HttpResponse& response, const Continuation& continuation);
  // The source for log lines: without its query, which may carry a key.
  std::string SourceForLog() const;

  HttpClient& _http;
  std::string _sourceUrl;
  long _connectTimeoutMs;
  long _timeoutMs;
  double _throttleSeconds;
  std::map<std::string, Default> _defaults;
  std::map<std::string, double> _fetched;
  std::map<std::string, double> _active;
  bool _fetchedNew = false;
  LastFetchStatus _status = LastFetchStatus::Success;
  FetchFailureReason _failureReason = FetchFailureReason::None;
  Clock::time_point _throttledUntil{};
  Clock::time_point _fetchTime{};
  std::set<std::uint64_t> _inFlight;  // HTTP requests, dropped if the service goes first
};

}  // namespace Stonemere
