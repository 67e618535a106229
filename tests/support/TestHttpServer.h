#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Stonemere::Testing {

// A small HTTP/1.1 server on 127.0.0.1 for tests of what the game sends and fetches. It starts
// on a free port and keeps that port when it goes down (Stop) and comes back (Start). Every
// request is recorded as it arrives; answers are a set status and body, or a handler's, and can
// be delayed or held back (a hung server) until released or the server stops.
class TestHttpServer {
 public:
  struct Request {
    std::string Method;
    std::string Path;  // with its query
    std::map<std::string, std::string> Headers;  // names in lower case
    std::string Body;
    std::string Header(const std::string& lowerCaseName) const;
  };
  struct Response {
    int Status = 200;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
  };
  using Handler = std::function<Response(const Request&)>;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int Port() const { return _port; }
  std::string Url(const std::string& path = "/") const;

  void SetResponse(int status, std::string body);
  // Answers every request from now on (called on the server's threads).
  void SetHandler(Handler handler);
  void SetDelay(std::chrono::milliseconds delay);
  // While on, requests are recorded but not answered.
  void SetHang(bool hang);
  // Goes down: the port refuses connections and open ones are closed unanswered.
  void Stop();
  // Comes back on the same port.
  void Start();

  std::vector<Request> Requests() const;
  std::size_t RequestCount() const;
  // Waits until `count` requests have arrived; false when they have not after `limit` (a
  // guard against a hanging test, not a measure of speed).
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  void Listen();
  void Serve(int socket);
  bool ReadRequest(int socket, Request& request);

  int _port = 0;
  int _listener = -1;
  int _wakePipe[2] = {-1, -1};
  std::thread _acceptThread;

  mutable std::mutex _mutex;
  mutable std::condition_variable _changed;
  bool _running = false;
  bool _hang = false;
  std::chrono::milliseconds _delay{0};
  Response _response;
  Handler _handler;
  std::vector<Request> _requests;
  std::vector<int> _open;
  std::vector<std::thread> _connections;
};

}  // namespace Stonemere::Testing
