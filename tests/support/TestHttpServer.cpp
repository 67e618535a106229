/*
 * Runs a loopback HTTP server on real sockets. One thread accepts connections and gives each its
 * own thread, which reads a single request, records it, waits out any hang or delay, answers and
 * closes. The mutex guards the settings, the recorded requests and the lists of open sockets and
 * threads, and one condition variable announces changes to both the connection threads and waiting
 * tests. Stop ends the waits, wakes the accept thread through a pipe and joins every thread before
 * it closes the listener.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "platform/services/HttpClient.h"

namespace Stonemere::Testing {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// send may take only part of the data, so the loop goes on from what was accepted. MSG_NOSIGNAL
// turns a write to a closed connection into an error return; otherwise SIGPIPE could end the whole
// test run.
void SendAll(int socket, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += std::size_t(n);
  }
}

}  // namespace

// The name must already be in lower case, and a missing header reads the same as an empty one.
std::string TestHttpServer::Request::Header(const std::string& lowerCaseName) const {
  const auto it = Headers.find(lowerCaseName);
  return it == Headers.end() ? std::string() : it->second;
}

TestHttpServer::TestHttpServer() { Start(); }

TestHttpServer::~TestHttpServer() { Stop(); }

std::string TestHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void TestHttpServer::SetResponse(int status, std::string body) {
  std::lock_guard lock(_mutex);
  _response.Status = status;
  _response.Body = std::move(body);
}

// While a handler is set it takes the place of the SetResponse answer; an empty handler brings
// that answer back.
void TestHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(_mutex);
  _handler = std::move(handler);
}

void TestHttpServer::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(_mutex);
  _delay = delay;
}

void TestHttpServer::SetHang(bool hang) {
  {
    std::lock_guard lock(_mutex);
    _hang = hang;
  }
  _changed.notify_all();
}

void TestHttpServer::Start() {
  if (_running) return;
  _listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // Lets a restart bind the same port while connections from the previous run still linger in the
  // system.
  const int yes = 1;
  ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(std::uint16_t(_port));
  if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 64) != 0)
    throw std::runtime_error("the test HTTP server cannot listen on port " + std::to_string(_port));
  socklen_t length = sizeof address;
  ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
  // The first start binds port 0 and the system picks a free one; storing it here makes later
  // starts ask for the same port.
  _port = ntohs(address.sin_port);
  if (::pipe(_wakePipe) != 0) throw std::runtime_error("the test HTTP server cannot make its wake-up pipe");
  _running = true;
  _acceptThread = std::thread([this] { Listen(); });
}

void TestHttpServer::Stop() {
  if (!_running) return;
  {
    // Changed under the lock, so a connection thread cannot check _running and then miss the
    // notification.
    std::lock_guard lock(_mutex);
    _running = false;
    // Open connections end at once, answered or not.
    for (int socket : _open) ::shutdown(socket, SHUT_RDWR);
  }
  _changed.notify_all();
  // The accept thread polls without a timeout, so it needs this byte to notice the stop.
  const char wake = 1;
  (void)!::write(_wakePipe[1], &wake, 1);
  _acceptThread.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(_mutex);
    for (int socket : _open) ::shutdown(socket, SHUT_RDWR);  // accepted while going down
    // Taken out so the joins run without the lock: each connection thread needs the mutex to
    // finish, and joining while holding it would deadlock. The accept thread has ended, so no more
    // are added.
    connections.swap(_connections);
  }
  for (std::thread& t : connections) t.join();
  ::close(_listener);
  ::close(_wakePipe[0]);
  ::close(_wakePipe[1]);
  _listener = -1;
}

void TestHttpServer::Listen() {
  while (true) {
    pollfd fds[2] = {{_listener, POLLIN, 0}, {_wakePipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // Checked before the listener, so a stop wins over a connection that is waiting to be
    // accepted.
    if (fds[1].revents != 0) return;
    const int socket = ::accept(_listener, nullptr, nullptr);
    if (socket < 0) continue;
    // Held over both additions, so the socket is listed before its thread can reach the erase at
    // the end of Serve.
    std::lock_guard lock(_mutex);
    _open.push_back(socket);
    _connections.emplace_back([this, socket] { Serve(socket); });
  }
}

bool TestHttpServer::ReadRequest(int socket, Request& request) {
  std::string data;
  char buffer[4096];
  std::size_t headerEnd;
  while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, std::size_t(n));
  }
  std::size_t lineStart = data.find("\r\n");
  const std::string requestLine = data.substr(0, lineStart);
  const auto space = requestLine.find(' ');
  request.Method = requestLine.substr(0, space);
  // The path lies between the first and last space: in "GET /a?b=1 HTTP/1.1" these are at 3 and
  // 10, which gives 6 characters from 4, "/a?b=1".
  request.Path = requestLine.substr(space + 1, requestLine.rfind(' ') - space - 1);
  // Each round takes the text between two line ends. The last header's line end is at headerEnd,
  // which stops the loop; with no headers it does not run at all.
  while (lineStart < headerEnd) {
    const std::size_t next = data.find("\r\n", lineStart + 2);
    HttpResponse::AddHeaderLine(data.substr(lineStart + 2, next - lineStart - 2), request.Headers);
    lineStart = next;
  }
  const std::string lengthText = request.Header("content-length");
  const std::size_t length = lengthText.empty() ? 0 : std::stoul(lengthText);
  // The reads above may already have taken in part of the body, so only the rest is awaited.
  request.Body = data.substr(headerEnd + 4);
  while (request.Body.size() < length) {
    const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.Body.append(buffer, std::size_t(n));
  }
  return true;
}

void TestHttpServer::Serve(int socket) {
  Request request;
  const bool read = ReadRequest(socket, request);
  Response response;
  Handler handler;
  bool answer = false;
  if (read) {
    std::unique_lock lock(_mutex);
    // Recorded before any waiting, so WaitForRequests also sees requests that are being held back.
    _requests.push_back(request);
    _changed.notify_all();
    _changed.wait(lock, [this] { return !_hang || !_running; });
    // The condition holds only when the server stops, so normally the full delay passes and a stop
    // cuts it short.
    _changed.wait_for(lock, _delay, [this] { return !_running; });
    answer = _running;
    response = _response;
    handler = _handler;
  }
  if (answer) {
    // Called on a copy and without the lock, so a handler may use the server's own methods, and
    // may run on several threads at once.
    if (handler) response = handler(request);
    std::string text = "HTTP/1.1 " + std::to_string(response.Status) + " " + Reason(response.Status) + "\r\n";
    for (const auto& [name, value] : response.Headers) text += name + ": " + value + "\r\n";
    text += "Content-Length: " + std::to_string(response.Body.size()) + "\r\nConnection: close\r\n\r\n";
    if (request.Method != "HEAD") text += response.Body;
    SendAll(socket, text);
  }
  std::lock_guard lock(_mutex);
  // Unlisted before closing, under the lock, so Stop cannot shut down a descriptor number that the
  // system has since reused.
  _open.erase(std::find(_open.begin(), _open.end(), socket));
  ::close(socket);
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

std::size_t TestHttpServer::RequestCount() const {
  std::lock_guard lock(_mutex);
  return _requests.size();
}

// Counts all requests since construction, as Stop does not clear them, and returns at once when
// enough are already there.
bool TestHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(_mutex);
  return _changed.wait_for(lock, limit, [&] { return _requests.size() >= count; });
}

}  // namespace Stonemere::Testing
