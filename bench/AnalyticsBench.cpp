#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "services/AnalyticsHttpSender.h"
#include "services/AnalyticsJournal.h"
#include "services/AppEventTracker.h"
#include "services/TrackerController.h"

using namespace Stonemere;
using namespace Stonemere::Analytics;

namespace {
// The main thread's share of logging 1,000 shop events (a frame in which the player does a
// great deal): filling the records and handing each to the journal and the collector's
// sender, whose workers write and batch them meanwhile. The collector answers at once.
void BM_Log1000EventsMainThread(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stonemere-bench-analytics-" + std::to_string(::getpid()));
  {
    AnalyticsJournal journal({folder, 1 << 20, 3});
    AnalyticsHttpSender collector({folder / "outbox", 50, 5.0, 1.0, 300.0},
                                  [](const std::string&, const std::string&, const AnalyticsHttpSender::Answered& answered) {
                                    answered(200, "");
                                  });
    Engine engine(std::make_unique<ManualClock>(1.0 / 60.0));
    GameObject& object = engine.Scenes().ActiveScene().CreateObject("TrackerController");
    object.SetActive(false);
    TrackerController& tracker = object.AddComponent<TrackerController>();
    tracker.Senders = {&journal, &collector};
    object.SetActive(true);
    while (!tracker.AnalyticsIsReady()) {
      engine.RunFrame();
      std::this_thread::yield();
    }
    using Shop = Feature_SHOP;
    for (auto _ : state) {
      for (int i = 0; i < 1000; ++i)
        AppEventTracker::PushToggleShopCoin(std::to_string(i), Shop::TYPE_SHOP::_coin, Shop::ACTION_TYPE::_action,
                                            Shop::ACTION_NAME::_purchase, FROM::_play_screen);
      journal.Pump();
      collector.Pump();
      state.PauseTiming();
      journal.WaitIdle();
      state.ResumeTiming();
    }
    engine.Scenes().UnloadAll();
  }
  std::filesystem::remove_all(folder);
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_Log1000EventsMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
