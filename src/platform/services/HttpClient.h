#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Stonemere {

struct HttpRequest {
  std::string Method = "GET";  // GET, HEAD, POST, or any other verb
  std::string Url;
  std::vector<std::string> Headers;  // "Name: value"
  std::string Body;
  long ConnectTimeoutMs = 5000;
  long TimeoutMs = 15000;  // the whole exchange, however slowly the server answers
  std::size_t MaxResponseBytes = 4 << 20;
  // file:// addresses are refused unless asked for: only a source the deployment settings name
  // (a local remote-settings file) may read the disk this way.
  bool AllowLocalFile = false;
};

struct HttpResponse {
  bool Received = false;  // an answer came, whatever its status; else Error says why not
  bool TimedOut = false;
  long Status = 0;  // a local file read in full counts as 200
  std::string Body;
  std::map<std::string, std::string> Headers;  // names in lower case
  std::string Error;

  bool Ok() const { return Received && Status >= 200 && Status < 300; }
  std::string Header(const std::string& lowerCaseName) const;
  // Adds a "Name: value" line to `headers`, the name in lower case and both trimmed; a line
  // without a colon adds nothing.
  static void AddHeaderLine(const std::string& line, std::map<std::string, std::string>& headers);
};

// HTTP(S) requests run by libcurl on one worker thread, many at a time, each with a connect
// and a total timeout and with TLS certificates and host names checked. Results come back to
// the thread that calls Poll (the main thread, once a frame): no call here ever waits for the
// network, and Poll only tries the lock it shares with the worker.
class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Done = std::function<void(const HttpResponse&)>;

  HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // Abandons what is still running; no Done runs after this.
  ~HttpClient();

  RequestId Send(HttpRequest request, Done done);
  // The request's Done will not run; its transfer is dropped.
  void Cancel(RequestId id);
  // Runs the Done of every request that has finished.
  void Poll();
  // Requests whose Done has not run yet (nor been cancelled).
  std::size_t Pending() const { return _waiting.size(); }

 private:
  struct Transfer;
  struct Finished {
    RequestId Id;
    HttpResponse Response;
  };
  void Run();
  void Start(Transfer& transfer);

  // Main thread only.
  RequestId _nextId = 1;
  std::map<RequestId, Done> _waiting;

  // Shared with the worker.
  std::mutex _mutex;
  std::vector<std::pair<RequestId, HttpRequest>> _incoming;
  std::vector<RequestId> _cancelled;
  std::vector<Finished> _finished;
  bool _stopping = false;

  void* _multi = nullptr;  // the CURLM, touched by the worker (and by wake-ups, which curl allows)
  std::thread _thread;
};

}  // namespace Stonemere
