/*
 * Tests how remotely configured values reach the static fields of RemoteConfigControl and the
 * preferences that cache them. A fetch goes from the control through the service and the HTTP
 * client to a local server; its answer is handled during a later poll, and only a wholly valid
 * payload is applied and cached. The first fixture calls the control directly, the second runs it
 * as a component in an engine. Because the values are static, both restore the defaults before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "data/TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Preferences.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/ServiceSettings.h"
#include "services/RemoteConfigControl.h"
#include "support/EngineTest.h"
#include "support/TestHttpServer.h"

namespace Stonemere {
namespace {

using Testing::TestHttpServer;
using Remote = RemoteConfigControl;

bool Logged(const LogCapture& log, LogLevel level, const std::string& part) {
  for (const LogLine& line : log.Lines())
    if (line.Level == level && line.Text.find(part) != std::string::npos) return true;
  return false;
}

// Polls the client as the frame loop does until `done` holds (a guard, not a timing).
template <class F>
bool PollUntil(HttpClient& http, F done) {
  // The condition is tested again right after Poll, so success returns without a further sleep.
  // After 2000 rounds of 5 ms, about ten seconds, the result tells the caller that it never held.
  for (int i = 0; i < 2000 && !done(); ++i) {
    http.Poll();
    if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// The order of the members matters: the service is built from the client and the server's address,
// and the control, which points at the service and the preferences, is destroyed first.
class RemoteConfigControlTest : public ::testing::Test {
 protected:
  RemoteConfigControlTest() {
    Log::SetEchoToStderr(false);
    Remote::RestoreDefaults();
    control._preferences = &prefs;
    control._service = &service;
    control.OnFetchDone = [this] { ++fetchesDone; };
  }
  ~RemoteConfigControlTest() override {
    Remote::RestoreDefaults();
    Log::SetEchoToStderr(true);
  }
  // One fetch from start to its end.
  void Fetch() {
    // Compares with the count from before, so the helper works for repeated fetches in one test.
    // OnFetchDone counts failed fetches as well as successful ones.
    const int before = fetchesDone;
    control.Initialize();
    ASSERT_TRUE(PollUntil(http, [&] { return fetchesDone > before; }));
  }

  TestHttpServer server;
  HttpClient http;
  RemoteConfigService service{http, server.Url("/remote"), 2000, 2000, 60.0};
  Preferences prefs;
  RemoteConfigControl control;
  int fetchesDone = 0;
};

TEST_F(RemoteConfigControlTest, WithNothingCachedAndNoNetworkTheDefaultsHold) {
  server.Stop();
  LogCapture log;
  // Same order as at a real start: cached values first, then the fetch. With an empty store and a
  // failed fetch, each value stays at its default.
  control.LoadCachedData();
  Fetch();
  EXPECT_EQ(Remote::interstitialAds_Interval, 30);
  EXPECT_EQ(Remote::fullads_enable, 1);
  EXPECT_EQ(Remote::banner_enable, 1);
  EXPECT_EQ(Remote::taichi_Threshold, 0.01f);
  EXPECT_EQ(Remote::minBuilding, 1);
  EXPECT_EQ(Remote::minRatingScore, 4);
  EXPECT_FALSE(control.isDataFetched);
  for (const char* line : {"RemoteConfig configured and ready!", "Fetching data...", "Fetch encountered an error.",
                           "Fetch failed for unknown reason"})
    EXPECT_TRUE(log.Contains(LogLevel::Info, line)) << line;
}

TEST_F(RemoteConfigControlTest, AFetchedPayloadIsAppliedAndCached) {
  // Fractions are cut, not rounded, for whole-number values: 45.9 becomes 45 and 0.7 becomes 0,
  // which turns a switch off. The unknown key is ignored.
  server.SetResponse(200, R"({"interstitialAds_Interval": 45.9, "banner_enable": 0, "fullads_enable": 0.7,
                              "taichi_Threshold": 0.05, "minBuilding": 3, "unknown_key": 9})");
  LogCapture log;
  Fetch();
  EXPECT_TRUE(control.isDataFetched);
  EXPECT_EQ(Remote::interstitialAds_Interval, 45);
  EXPECT_EQ(Remote::banner_enable, 0);
  EXPECT_EQ(Remote::fullads_enable, 0);
  EXPECT_EQ(Remote::taichi_Threshold, 0.05f);
  EXPECT_EQ(Remote::minBuilding, 3);
  EXPECT_EQ(Remote::startapp_enable, 1);  // not in the payload: the registered default
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Fetch completed successfully!"));
  // Only the first two digits of the time are matched, since the rest depends on the clock.
  EXPECT_TRUE(Logged(log, LogLevel::Info, "Remote data loaded and ready (last fetch time 20"));
  EXPECT_EQ(prefs.GetInt("interstitialAds_Interval"), 45);
  // The fallback of 1 differs from the fetched 0, so this passes only if the key was really
  // stored.
  EXPECT_EQ(prefs.GetInt("banner_enable", 1), 0);
  EXPECT_EQ(prefs.GetInt("minBuilding"), 3);
  EXPECT_EQ(prefs.GetFloat("taichi_Threshold"), 0.05f);
  EXPECT_EQ(server.Requests().at(0).Path, "/remote");
}

TEST_F(RemoteConfigControlTest, ValuesBeyondThirtyTwoBitsAreHeldAtTheLimitNotWrapped) {
  // 2^32 + 45 cut to 32 bits would wrap to 45, and -1e30 to whatever the machine gives.
  server.SetResponse(200, R"({"interstitialAds_Interval": 4294967341, "minBuilding": -1e30, "taichi_Threshold": 1e300})");
  Fetch();
  // The three values end at 2147483647, -2147483648 and the largest float, about 3.4e38.
  EXPECT_EQ(Remote::interstitialAds_Interval, std::numeric_limits<int>::max());
  EXPECT_EQ(Remote::minBuilding, std::numeric_limits<int>::min());
  EXPECT_EQ(Remote::taichi_Threshold, std::numeric_limits<float>::max());
}

TEST_F(RemoteConfigControlTest, ABadPartialOrRefusedAnswerLeavesTheCachedValues) {
  struct Case {
    int status;
    const char* body;
    const char* problem;  // in a warning; empty for a throttled answer, which only logs its end
  };
  // The first and third bodies carry a valid banner_enable of 1 before the fault, so a payload
  // applied key by key would show up as a changed switch.
  const Case cases[] = {
      {200, R"({"banner_enable": 1, "minBuilding": )", "/remote: not valid JSON"},
      {200, R"([1, 2])", "/remote: expected an object"},
      {200, R"({"banner_enable": 1, "minBuilding": "3"})", "/remote: minBuilding: must be a number"},
      {500, "", "the answer is HTTP 500"},
      {429, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Remote::RestoreDefaults();
    // The cached 0 and 2 differ from the defaults of 1 and 1, so the checks can tell values that
    // were kept from values that were reset.
    prefs.SetInt("banner_enable", 0);
    prefs.SetInt("minBuilding", 2);
    control.LoadCachedData();
    // A new service for each case keeps the state of one answer, such as a throttle, from reaching
    // the next.
    RemoteConfigService fresh{http, server.Url("/remote"), 2000, 2000, 60.0};
    control._service = &fresh;
    server.SetResponse(c.status, c.body);
    LogCapture log;
    Fetch();
    EXPECT_EQ(Remote::banner_enable, 0);
    EXPECT_EQ(Remote::minBuilding, 2);
    EXPECT_FALSE(control.isDataFetched);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Fetch encountered an error."));
    if (*c.problem) {
      EXPECT_TRUE(Logged(log, LogLevel::Warning, c.problem));
      EXPECT_TRUE(log.Contains(LogLevel::Info, "Fetch failed for unknown reason"));
    } else {
      EXPECT_TRUE(Logged(log, LogLevel::Info, "Fetch throttled until 20"));
      // A throttled source is left alone until its time is up.
      const std::size_t asked = server.RequestCount();
      // This fetch still ends and reports, or the helper would fail, but it must do so without
      // asking the server.
      Fetch();
      EXPECT_EQ(server.RequestCount(), asked);
    }
  }
  // The last service of the loop is gone, so the control is pointed back at the one that outlives
  // it.
  control._service = &service;
}

TEST_F(RemoteConfigControlTest, ALocalFileNamedByTheSettingsIsFetchedLikeAnAddress) {
  Testing::TempFolder folder("remote-file");
  std::filesystem::create_directories(folder.Path() / "config folder");
  // The space and the # have to be escaped when the path becomes an address; a bare # would start
  // a fragment and cut the name short.
  std::ofstream(folder.Path() / "config folder" / "remote #1.json") << R"({"minBuilding": 5})";
  ServiceSettings settings;
  settings.RemoteConfigSource = "remote #1.json";
  RemoteConfigService local{http, settings.RemoteConfigUrl(folder.Path() / "config folder"), 2000, 2000, 60.0};
  control._service = &local;
  Fetch();
  EXPECT_TRUE(control.isDataFetched);
  EXPECT_EQ(Remote::minBuilding, 5);
  // The local service is destroyed at the end of the test, before the control that pointed at it.
  control._service = &service;
}

TEST_F(RemoteConfigControlTest, LoadCachedDataWithNothingStoredResetsOnlyTheSwitchesAndMinBuilding) {
  // All four start away from their defaults of 1, 1, 30 and 0.01. Loading from an empty store
  // resets the first two and leaves the others, so it is no substitute for RestoreDefaults.
  Remote::minBuilding = 7;
  Remote::banner_enable = 0;
  Remote::interstitialAds_Interval = 99;
  Remote::taichi_Threshold = 0.5f;
  control.LoadCachedData();
  EXPECT_EQ(Remote::minBuilding, 1);
  EXPECT_EQ(Remote::banner_enable, 1);
  EXPECT_EQ(Remote::interstitialAds_Interval, 99);
  EXPECT_EQ(Remote::taichi_Threshold, 0.5f);
}

// Runs the control inside the engine, where its start happens in a frame. The client is polled
// from a stage handler, so answers are delivered only while frames are stepped.
class RemoteConfigStartTest : public Testing::EngineTest {
 protected:
  RemoteConfigStartTest() {
    Remote::RestoreDefaults();
    engine.AddStageHandler(FrameStage::PlatformEvents, [this] { http.Poll(); });
  }
  ~RemoteConfigStartTest() override { Remote::RestoreDefaults(); }
  // What the world's builder does at every start.
  RemoteConfigControl& StartWith(Preferences& prefs, RemoteConfigService& service) {
    // The component starts in the next frame and not here, so its pointers and the start flag can
    // still be set after it is added, and callers can attach OnFetchDone before stepping.
    auto& remote = Create("RemoteConfigControl").AddComponent<RemoteConfigControl>();
    remote._preferences = &prefs;
    remote._service = &service;
    remote._initializeOnStart = true;
    return remote;
  }
  void StepUntil(const std::function<bool()>& done) {
    // Each round runs a whole frame, which polls the client through the stage handler. The limit
    // is again about ten seconds.
    for (int i = 0; i < 2000 && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done());
  }

  TestHttpServer server;
  HttpClient http;
  Testing::TempFolder folder{"remote-start"};
};

TEST_F(RemoteConfigStartTest, FetchedValuesAreCachedAndUsedOfflineAtTheNextStart) {
  server.SetResponse(200, R"({"banner_enable": 0, "interstitialAds_Interval": 50})");
  const auto file = folder.Path() / Preferences::FileName;
  {
    Preferences prefs(file);
    RemoteConfigService service{http, server.Url("/remote"), 2000, 2000, 60.0};
    RemoteConfigControl& remote = StartWith(prefs, service);
    StepUntil([&] { return remote.isDataFetched; });
    // The component points at the service and preferences of this block, so its scene is unloaded
    // before they are destroyed. The fetched values reach the file by the time the store closes.
    engine.Scenes().UnloadAll();
  }
  // A new run: the built-in defaults, no network, the preferences read back from their file.
  Remote::RestoreDefaults();
  server.Stop();
  Preferences prefs(file);
  RemoteConfigService service{http, server.Url("/remote"), 2000, 2000, 60.0};
  RemoteConfigControl& remote = StartWith(prefs, service);
  bool done = false;
  remote.OnFetchDone = [&] { done = true; };
  // One frame is enough for the start to load the cache. The server is down, so 0 and 50 can only
  // come from the file, the defaults being 1 and 30.
  Step();
  EXPECT_EQ(Remote::banner_enable, 0);  // from the cache, before the fetch has ended
  EXPECT_EQ(Remote::interstitialAds_Interval, 50);
  StepUntil([&] { return done; });
  // The failed fetch ends without marking data as fetched and without putting the defaults back
  // over the cached values.
  EXPECT_FALSE(remote.isDataFetched);
  EXPECT_EQ(Remote::banner_enable, 0);
  EXPECT_EQ(Remote::interstitialAds_Interval, 50);
}

TEST_F(RemoteConfigStartTest, AFetchEndingAfterItsSceneWentReachesNothing) {
  server.SetHang(true);
  Preferences prefs;
  RemoteConfigService service{http, server.Url("/remote"), 2000, 2000, 60.0};
  RemoteConfigControl& remote = StartWith(prefs, service);
  int done = 0;
  remote.OnFetchDone = [&] { ++done; };
  Step();
  // Makes sure the fetch is under way before the scene goes; unloading earlier would test nothing.
  ASSERT_TRUE(server.WaitForRequests(1));
  engine.Scenes().UnloadAll();
  // The payload would turn banner_enable to 0, so the default of 1 at the end shows that the late
  // answer was dropped. From the unload on, remote refers to a destroyed component and is not
  // used.
  server.SetResponse(200, R"({"banner_enable": 0})");
  server.SetHang(false);
  StepUntil([&] { return http.Pending() == 0; });
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Remote::banner_enable, 1);
}

}  // namespace
}  // namespace Stonemere
