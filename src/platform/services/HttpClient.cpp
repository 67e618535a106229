/*
 * Moves each request from the calling thread to a curl multi loop and its answer back, matching
 * the two by id. Send keeps the callback in _waiting and queues the request; Run takes the queue,
 * drives the transfers and files results in _finished, from which Poll calls the callbacks. The
 * queues and the stop flag are shared under _mutex, while _waiting has no lock, so Send, Cancel,
 * Poll and Pending belong on one thread. A cancelled id leaves _waiting at once, so a result that
 * was already filed finds no callback.
 */
#include "platform/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace Stonemere {

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

std::string Lower(std::string text) {
  // The unsigned char parameter matters: tolower on a negative char is undefined, and header bytes
  // above 127 can be negative.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void HttpResponse::AddHeaderLine(const std::string& line, std::map<std::string, std::string>& headers) {
  // Only the first colon splits, so a value may hold colons of its own. "Retry-After: 120\r\n" is
  // stored as "retry-after" with "120"; a repeated name replaces the earlier value.
  if (const auto colon = line.find(':'); colon != std::string::npos)
    headers[Lower(Trimmed(line.substr(0, colon)))] = Trimmed(line.substr(colon + 1));
}

std::string HttpResponse::Header(const std::string& lowerCaseName) const {
  const auto it = Headers.find(lowerCaseName);
  return it == Headers.end() ? std::string() : it->second;
}

// Everything curl points into during one request: the body, the error buffer, the header list and
// this object itself. It therefore stays at one heap address until its handle has left the multi
// handle.
struct HttpClient::Transfer {
  RequestId Id = 0;
  HttpRequest Request;
  HttpResponse Response;
  CURL* Easy = nullptr;
  curl_slist* HeaderList = nullptr;
  bool TooLarge = false;
  char ErrorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    curl_slist_free_all(HeaderList);
    if (Easy) curl_easy_cleanup(Easy);
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    // An answer of exactly MaxResponseBytes passes and one byte more is refused. The check comes
    // before the append, so the stored body never exceeds the limit.
    if (transfer.Response.Body.size() + bytes > transfer.Request.MaxResponseBytes) {
      // Curl reports only a write error for the short count, so this flag lets Run name the real
      // cause.
      transfer.TooLarge = true;
      return 0;  // ends the transfer with an error
    }
    transfer.Response.Body.append(data, bytes);
    return bytes;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& headers = static_cast<Transfer*>(self)->Response.Headers;
    const std::string line(data, size * count);
    // A new status line (after a 100 Continue or a redirect) starts a new set.
    if (line.rfind("HTTP/", 0) == 0) headers.clear();
    HttpResponse::AddHeaderLine(line, headers);
    // Any other count would make curl fail the transfer, so a line that adds nothing is still
    // reported as consumed.
    return size * count;
  }
};

HttpClient::HttpClient() {
  static std::once_flag global;
  // Curl's global setup runs once per process, however many clients are made, and before any
  // handle exists.
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  _multi = curl_multi_init();
  // Started last, because Run uses _multi from its first round.
  _thread = std::thread([this] { Run(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  curl_multi_wakeup(Multi(_multi));
  // The worker removes its remaining transfers before it ends, so the multi handle may be cleaned
  // up only after the join.
  _thread.join();
  curl_multi_cleanup(Multi(_multi));
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Done done) {
  const RequestId id = _nextId++;
  _waiting[id] = std::move(done);
  {
    std::lock_guard lock(_mutex);
    _incoming.emplace_back(id, std::move(request));
  }
  // Curl remembers a wake-up that comes while the worker is not polling, so a request queued just
  // before the worker sleeps does not sit out the 10 second poll.
  curl_multi_wakeup(Multi(_multi));
  return id;
}

void HttpClient::Cancel(RequestId id) {
  // An id that has finished, was cancelled before or was never given out stops here, and the
  // worker hears nothing of it.
  if (_waiting.erase(id) == 0) return;
  {
    std::lock_guard lock(_mutex);
    _cancelled.push_back(id);
  }
  curl_multi_wakeup(Multi(_multi));
}

void HttpClient::Poll() {
  std::vector<Finished> finished;
  {
    // Never waits: when the worker holds the lock, the results come next frame.
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (!lock.owns_lock() || _finished.empty()) return;
    // Taking the whole list lets the callbacks run without the lock; a callback that calls Send or
    // Cancel would otherwise lock the same mutex twice.
    finished.swap(_finished);
  }
  for (Finished& f : finished) {
    const auto it = _waiting.find(f.Id);
    if (it == _waiting.end()) continue;  // cancelled
    Done done = std::move(it->second);
    // Erased before the call, so Pending no longer counts this request and the callback may change
    // _waiting freely.
    _waiting.erase(it);
    if (done) done(f.Response);
  }
}

void HttpClient::Start(Transfer& t) {
  CURL* easy = t.Easy = curl_easy_init();
  const HttpRequest& r = t.Request;
  curl_easy_setopt(easy, CURLOPT_URL, r.Url.c_str());
  // Run gets from a finished easy handle back to its Transfer through this pointer.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if CURL_AT_LEAST_VERSION(7, 87, 0)
  // A name lookup still running when the game quits is left behind, not waited for.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, r.AllowLocalFile ? "http,https,file" : "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.ConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.TimeoutMs);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.ErrorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  for (const std::string& header : r.Headers) t.HeaderList = curl_slist_append(t.HeaderList, header.c_str());
  if (t.HeaderList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.HeaderList);
  // HEAD comes first, so a body given with it is not sent. A POST takes the next branch even when
  // its body is empty and then sends zero bytes.
  if (r.Method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (r.Method == "POST" || !r.Body.empty()) {
    // With an explicit size the body may contain zero bytes; curl would otherwise measure it as a
    // C string.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.Body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.Body.data());  // the transfer keeps the body
    // Setting the post fields turns the request into a POST, so another verb with a body, such as
    // PUT, has to be put back by name.
    if (r.Method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
  } else if (r.Method != "GET") {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.Method.c_str());
  }
  curl_multi_add_handle(Multi(_multi), easy);
}

void HttpClient::Run() {
  std::map<RequestId, std::unique_ptr<Transfer>> running;
  while (true) {
    std::vector<std::pair<RequestId, HttpRequest>> incoming;
    std::vector<RequestId> cancelled;
    {
      std::lock_guard lock(_mutex);
      if (_stopping) break;
      // Swapped out under the lock and worked on outside it, so Send and Cancel wait only for the
      // swap.
      incoming.swap(_incoming);
      cancelled.swap(_cancelled);
    }
    for (auto& [id, request] : incoming) {
      auto transfer = std::make_unique<Transfer>();
      transfer->Id = id;
      transfer->Request = std::move(request);
      Start(*transfer);
      running[id] = std::move(transfer);
    }
    // Handled after the new requests, so one sent and cancelled within the same round is found in
    // running and dropped.
    for (RequestId id : cancelled) {
      const auto it = running.find(id);
      if (it == running.end()) continue;
      curl_multi_remove_handle(Multi(_multi), it->second->Easy);
      running.erase(it);
    }
    int active = 0;
    curl_multi_perform(Multi(_multi), &active);
    std::vector<Finished> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(_multi), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
      // Copied now, because the message is no longer valid once its handle is removed from the
      // multi handle.
      const CURLcode code = message->data.result;
      HttpResponse& response = t->Response;
      if (code == CURLE_OK) {
        response.Received = true;
        curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &response.Status);
        if (response.Status == 0) response.Status = 200;  // file:// has no status
      } else {
        response.TimedOut = code == CURLE_OPERATION_TIMEDOUT;
        // Most specific text first: the size limit, then curl's own detail for this transfer, then
        // the general text for the code.
        response.Error = t->TooLarge ? "the answer is larger than " + std::to_string(t->Request.MaxResponseBytes) + " bytes"
                         : t->ErrorText[0] ? t->ErrorText
                                          : curl_easy_strerror(code);
        // A failed transfer may have delivered part of a body; the callback gets none of it.
        response.Body.clear();
      }
      curl_multi_remove_handle(Multi(_multi), t->Easy);
      done.push_back({t->Id, std::move(response)});
      // This destroys the Transfer, so the handle is removed and the response moved out before it.
      running.erase(t->Id);
    }
    if (!done.empty()) {
      std::lock_guard lock(_mutex);
      for (Finished& f : done) _finished.push_back(std::move(f));
    }
    // Sleeps until a socket is ready, curl's next timeout, or a wake-up from Send or Cancel.
    curl_multi_poll(Multi(_multi), nullptr, 0, 10000, nullptr);
  }
  // Transfers cut short by the stop leave the multi handle here, before running is destroyed and
  // frees their easy handles.
  for (auto& [id, transfer] : running) curl_multi_remove_handle(Multi(_multi), transfer->Easy);
}

}  // namespace Stonemere
