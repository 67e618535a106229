/*
 * Tests the desktop device services with a hand-moved clock, a local HTTP server and preferences
 * in memory or in a file. Time in the service passes only when a test advances the clock, while
 * network answers arrive only when the client is polled, so the tests drive the two separately.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/TempFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DesktopDeviceServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Preferences.h"
#include "support/TestHttpServer.h"

namespace Stonemere {
namespace {

using Testing::TestHttpServer;

// The members outlive any device made in a test body, which is needed because the device works
// with the client, clock and preferences it was given. Log echo is switched off for each test and
// back on afterwards, since the switch is global.
class DesktopDeviceServicesTest : public ::testing::Test {
 protected:
  DesktopDeviceServicesTest() { Log::SetEchoToStderr(false); }
  ~DesktopDeviceServicesTest() override { Log::SetEchoToStderr(true); }

  ServiceSettings Reaching(const std::string& url, bool offline = false) {
    ServiceSettings settings;
    settings.ReachabilityUrl = url;
    settings.ReachabilityTimeoutMs = 2000;
    settings.ReachabilityRecheckSeconds = 30.0;
    settings.Offline = offline;
    return settings;
  }
  // Polls as the frame loop does until no request is out (a guard, not a timing).
  void Settle() {
    for (int i = 0; i < 2000 && http.Pending() > 0; ++i) {
      http.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed assertion here leaves only this helper, not the calling test. The loop gives up
    // after 2000 rounds of 5 ms, about ten seconds.
    ASSERT_EQ(http.Pending(), 0u);
  }

  TestHttpServer server;
  HttpClient http;
  ManualClock clock;
  Preferences prefs;
};

// The second message appears at 1.9 s and so lasts until 3.9 s. At 3.8 s it still shows, although
// the first would have ended at 2.0 s; at 4.0 s it is gone.
TEST_F(DesktopDeviceServicesTest, AMessageShowsForTwoSecondsAndANewOneReplacesIt) {
  DesktopDeviceServices device(prefs, http, ServiceSettings{}, clock);
  device.ShowMessage("No Internet");
  clock.Advance(1.9);
  EXPECT_EQ(device.CurrentMessage(), "No Internet");
  device.ShowMessage("No internet connection!");
  clock.Advance(1.9);
  EXPECT_EQ(device.CurrentMessage(), "No internet connection!");
  clock.Advance(0.2);
  EXPECT_EQ(device.CurrentMessage(), "");
}

TEST_F(DesktopDeviceServicesTest, ReachabilityIsAnAnswerFromTheNamedAddressAndIsAskedAgainWhenOld) {
  server.SetResponse(404, "");  // any answer at all means the internet is there
  DesktopDeviceServices device(prefs, http, Reaching(server.Url("/reach")), clock);
  // Nothing has called CheckInternet yet, so the request settled here is the one the constructor
  // sends.
  Settle();
  EXPECT_TRUE(device.CheckInternet());
  EXPECT_EQ(server.Requests().at(0).Method, "HEAD");

  server.Stop();
  clock.Advance(10.0);
  EXPECT_TRUE(device.CheckInternet());  // the last answer is recent: not asked again
  EXPECT_EQ(http.Pending(), 0u);
  // The answer is now 35 s old, past the 30 s recheck limit; at 10 s it was still reused even
  // though the server had stopped.
  clock.Advance(25.0);
  device.CheckInternet();  // old: asked again, the answer comes later
  Settle();
  EXPECT_FALSE(device.CheckInternet());
}

TEST_F(DesktopDeviceServicesTest, TheOfflineSwitchAsksNothingAndReportsOffline) {
  server.SetResponse(200, "");
  DesktopDeviceServices device(prefs, http, Reaching(server.Url("/reach"), true), clock);
  // Well past the 30 s recheck time, so a request would be due if the switch did not hold it back.
  clock.Advance(100.0);
  EXPECT_FALSE(device.CheckInternet());
  EXPECT_EQ(http.Pending(), 0u);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(DesktopDeviceServicesTest, TheDeviceIdIsMadeOnceAndKeptInThePreferences) {
  Testing::TempFolder folder("device-id");
  const auto file = folder.Path() / Preferences::FileName;
  std::string first;
  {
    // The scope ends before the file is opened again, so the identifier has to be on disk by the
    // time the first store is gone.
    Preferences stored(file);
    DesktopDeviceServices device(stored, http, ServiceSettings{}, clock);
    first = device.DeviceUniqueIdentifier();
    EXPECT_EQ(device.DeviceUniqueIdentifier(), first);
  }
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  Preferences again(file);
  EXPECT_EQ(DesktopDeviceServices(again, http, ServiceSettings{}, clock).DeviceUniqueIdentifier(), first);
  // A store without the saved identifier makes a new one, so the value is not derived from the
  // machine.
  EXPECT_NE(DesktopDeviceServices(prefs, http, ServiceSettings{}, clock).DeviceUniqueIdentifier(), first);
}

}  // namespace
}  // namespace Stonemere
