/*
 * Checks the HTTP client against a local server that can answer, stop or hold its answers. A
 * request travels on its own once sent, but its callback runs only inside Poll, on the thread that
 * calls it. Most tests therefore wait for the server to see a request, then poll until the answer
 * is stored, and look at the difference between an answer of any status and no answer at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "data/TempFolder.h"
#include "platform/services/HttpClient.h"
#include "support/TestHttpServer.h"

namespace Stonemere {
namespace {

using Testing::TestHttpServer;

// Polls as a frame loop would until the request's answer is delivered (a guard, not a timing).
std::optional<HttpResponse> Await(HttpClient& client, const std::optional<HttpResponse>& answer) {
  // The reference is the caller's own variable, filled by a callback during Poll, so it is tested
  // again before sleeping. The loop gives up after 2000 rounds of 10 ms, about twenty seconds.
  for (int i = 0; i < 2000 && !answer; ++i) {
    client.Poll();
    if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return answer;
}

HttpRequest Get(std::string url) {
  HttpRequest request;
  request.Url = std::move(url);
  return request;
}

// One client with room for one answer. The callback stores through this, so an Exchange must not
// move while its request is out, and since the answer is never cleared, a second Send followed by
// Wait would return the first result.
struct Exchange {
  HttpClient client;
  std::optional<HttpResponse> answer;
  HttpClient::RequestId Send(HttpRequest request) {
    return client.Send(std::move(request), [this](const HttpResponse& r) { answer = r; });
  }
  // Returns a value, so it cannot use a fatal assertion; a missing answer is recorded as a failure
  // and an empty response lets the test go on.
  HttpResponse Wait() {
    const auto result = Await(client, answer);
    EXPECT_TRUE(result.has_value()) << "no answer delivered";
    return result.value_or(HttpResponse{});
  }
};

TEST(HttpClientTest, ARequestReachesTheServerAndItsAnswerComesBackOnPoll) {
  TestHttpServer server;
  server.SetHandler([](const TestHttpServer::Request& r) {
    // The 202 depends on the full path with its query, so it also proves that the query reached
    // the server unchanged.
    return TestHttpServer::Response{r.Path == "/events?x=1" ? 202 : 404, "got " + r.Body, {{"Retry-After", "7"}}};
  });
  Exchange exchange;
  HttpRequest request;
  request.Method = "POST";
  request.Url = server.Url("/events?x=1");
  request.Headers = {"Content-Type: application/json", "X-Batch-Id: 42"};
  request.Body = R"({"a":1})";
  exchange.Send(request);
  // No Poll has run at this point, so the request has to leave without one.
  ASSERT_TRUE(server.WaitForRequests(1));
  const HttpResponse response = exchange.Wait();
  EXPECT_TRUE(response.Ok());
  EXPECT_EQ(response.Status, 202);
  EXPECT_EQ(response.Body, R"(got {"a":1})");
  // Header names are matched without regard to case: the server sent Retry-After.
  EXPECT_EQ(response.Header("retry-after"), "7");
  const auto seen = server.Requests().at(0);
  EXPECT_EQ(seen.Method, "POST");
  EXPECT_EQ(seen.Header("x-batch-id"), "42");
  EXPECT_EQ(seen.Header("content-type"), "application/json");
  EXPECT_EQ(seen.Body, R"({"a":1})");

  // An error status is an answer too, not a failure to reach the server.
  Exchange missing;
  missing.Send(Get(server.Url("/nothing")));
  const HttpResponse notFound = missing.Wait();
  EXPECT_TRUE(notFound.Received);
  EXPECT_FALSE(notFound.Ok());
  EXPECT_EQ(notFound.Status, 404);
}

TEST(HttpClientTest, AServerThatIsDownFailsWithAReasonAndWorksAgainWhenBack) {
  TestHttpServer server;
  server.SetResponse(200, "up");
  server.Stop();
  Exchange down;
  down.Send(Get(server.Url()));
  const HttpResponse failed = down.Wait();
  // Received tells whether any answer came, Ok whether it was a good one. A refused connection has
  // neither and explains itself in Error, while the 404 above was received but not ok.
  EXPECT_FALSE(failed.Received);
  EXPECT_FALSE(failed.Ok());
  EXPECT_FALSE(failed.Error.empty());

  server.Start();
  Exchange up;
  up.Send(Get(server.Url()));
  EXPECT_EQ(up.Wait().Body, "up");
}

TEST(HttpClientTest, AHungServerEndsInATimeoutWhilePollNeverWaits) {
  TestHttpServer server;
  server.SetHang(true);
  Exchange exchange;
  HttpRequest request = Get(server.Url());
  request.TimeoutMs = 300;
  exchange.Send(request);
  // The server already has the request, so the 300 ms run out while waiting for the answer, not
  // while connecting.
  ASSERT_TRUE(server.WaitForRequests(1));
  exchange.client.Poll();  // returns with nothing to deliver while the server holds the answer
  EXPECT_FALSE(exchange.answer.has_value());
  EXPECT_EQ(exchange.client.Pending(), 1u);
  const HttpResponse response = exchange.Wait();
  EXPECT_TRUE(response.TimedOut);
  EXPECT_FALSE(response.Received);
  EXPECT_EQ(exchange.client.Pending(), 0u);
}

TEST(HttpClientTest, CancelledAndAbandonedRequestsNeverRunTheirDone) {
  TestHttpServer server;
  server.SetHang(true);
  // Declared outside the block because the callbacks refer to them and the checks come after the
  // client is gone.
  bool cancelledRan = false, abandonedRan = false;
  {
    Exchange exchange;
    HttpClient& client = exchange.client;
    const auto cancelled = client.Send(Get(server.Url("/1")), [&](const HttpResponse&) { cancelledRan = true; });
    exchange.Send(Get(server.Url("/2")));
    // Both requests must be at the server before the cancel, so that it hits one already under way
    // and not one still queued.
    ASSERT_TRUE(server.WaitForRequests(2));
    client.Cancel(cancelled);
    EXPECT_EQ(client.Pending(), 1u);
    server.SetHang(false);
    EXPECT_TRUE(exchange.Wait().Ok());  // answered beside the cancelled one
    // Holds answers again so that /3 is still open when the block ends.
    server.SetHang(true);
    client.Send(Get(server.Url("/3")), [&](const HttpResponse&) { abandonedRan = true; });
    ASSERT_TRUE(server.WaitForRequests(3));
    client.Poll();
  }  // the client goes while the server still holds /3: it neither waits nor calls back
  EXPECT_FALSE(cancelledRan);
  EXPECT_FALSE(abandonedRan);
}

TEST(HttpClientTest, LocalFilesOnlyWhenAskedForAndLargeAnswersAreRefused) {
  Testing::TempFolder folder("http-file");
  const auto file = folder.Path() / "settings.json";
  std::ofstream(file) << "{\"banner_enable\": 0}";
  const std::string url = "file://" + file.string();

  // Without AllowLocalFile a file address fails as if nothing answered, so an address from outside
  // cannot read the disk by accident.
  Exchange refused;
  refused.Send(Get(url));
  EXPECT_FALSE(refused.Wait().Received);

  Exchange allowed;
  HttpRequest local = Get(url);
  local.AllowLocalFile = true;
  allowed.Send(local);
  const HttpResponse read = allowed.Wait();
  EXPECT_TRUE(read.Ok());
  EXPECT_EQ(read.Body, "{\"banner_enable\": 0}");

  TestHttpServer server;
  server.SetResponse(200, std::string(5000, 'x'));
  Exchange large;
  HttpRequest capped = Get(server.Url());
  // The body of 5000 bytes passes the cap of 4096. The request then fails as a whole, and no
  // cut-off part of the body is handed over.
  capped.MaxResponseBytes = 4096;
  large.Send(capped);
  const HttpResponse tooLarge = large.Wait();
  EXPECT_FALSE(tooLarge.Received);
  EXPECT_TRUE(tooLarge.Body.empty());
  EXPECT_NE(tooLarge.Error.find("larger than 4096 bytes"), std::string::npos) << tooLarge.Error;
}

}  // namespace
}  // namespace Stonemere
