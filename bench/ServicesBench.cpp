// What the outside services cost the main thread per frame while a remote settings fetch hangs
// and times out: the frame's poll of the HTTP client, which also runs the fetch's end.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigService.h"
#include "services/RemoteConfigControl.h"

using namespace Stonemere;

namespace {

// A port that takes connections (the kernel's backlog) but never answers: a hung server.
class SilentPort {
 public:
  SilentPort() {
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(_socket, 128);
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(_socket); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/remote"; }

 private:
  int _socket = -1;
  int _port = 0;
};

}  // namespace

// Each iteration is one frame's poll; a fetch times out every 50 ms and the next starts at the
// following frame, as a retrying caller would. Reports the worst single poll and how many timeouts it saw.
static void BM_FramePollWhileRemoteFetchTimesOut(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  SilentPort port;
  HttpClient http;
  RemoteConfigService service(http, port.Url(), 50, 50, 0.0);
  RemoteConfigControl control;
  control._service = &service;
  int timeouts = 0;
  bool ended = false;
  control.OnFetchDone = [&] {
    ++timeouts;
    ended = true;
  };
  control.Initialize();
  double worst = 0.0, worstEnding = 0.0, endingTotal = 0.0;
  for (auto _ : state) {
    if (ended) {
      // The next fetch starts outside the timed poll: starting one is the caller's cost.
      ended = false;
      control.FetchDataAsync();
    }
    const int before = timeouts;
    const auto start = std::chrono::steady_clock::now();
    http.Poll();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (timeouts != before) {
      worstEnding = std::max(worstEnding, us);
      endingTotal += us;
    } else {
      worst = std::max(worst, us);
    }
  }
  // A poll that runs a fetch's end apart from one that finds nothing: the first is the service's
  // own cost, the second mostly the machine's scheduling.
  state.counters["worst_poll_us"] = worst;
  state.counters["worst_ending_poll_us"] = worstEnding;
  state.counters["mean_ending_poll_us"] = timeouts ? endingTotal / timeouts : 0.0;
  state.counters["timeouts"] = timeouts;
  RemoteConfigControl::RestoreDefaults();
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_FramePollWhileRemoteFetchTimesOut)->MinTime(2.0);
