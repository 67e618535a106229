#include "platform/render/RenderThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/GpuCommands.h"

namespace Stonemere {
namespace {

// Records what ran, in order; only the render thread writes while it runs.
struct Ran {
  std::vector<std::string> Names;
  GpuBatch::Command Note(std::string name) {
    return [this, name] { Names.push_back(name); };
  }
};

// A command that holds the render thread until let go, so the frames after it pile up.
struct Hold {
  std::promise<void> Started, Released;
  void Begin(Ran& ran) {
    GpuCommands::Keep([this, &ran] {
      ran.Names.push_back("held");
      Started.set_value();
      Released.get_future().wait();
    });
    // A hand-over misses when the render thread holds the lock that moment; the next one goes.
    auto started = Started.get_future();
    do {
      GpuCommands::BeginFrame();
      GpuCommands::EndFrame();
    } while (started.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
  }
};

TEST(RenderThreadTest, WithoutARenderThreadCommandsRunAtOnce) {
  Ran ran;
  GpuCommands::Keep(ran.Note("made"));
  GpuCommands::BeginFrame();
  GpuCommands::Run(ran.Note("drawn"));
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made", "drawn"}));
  GpuCommands::EndFrame();
  GpuCommands::Capture(ran.Note("read"));
  GpuCommands::Show(ran.Note("shown"));
  GpuCommands::Release(ran.Note("deleted"));
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made", "drawn", "read", "shown", "deleted"}));
  EXPECT_FALSE(GpuCommands::Deferred());
}

TEST(RenderThreadTest, AWaitingFrameIsReplacedButWhatItMadeReadAndDeletedStillRunsAroundTheNewest) {
  Ran ran;
  bool attached = false, detached = false;
  RenderThread thread([&] { attached = true; }, [&] { detached = true; });
  thread.Start();
  EXPECT_TRUE(GpuCommands::Deferred());
  Hold hold;
  hold.Begin(ran);
  for (const std::string n : {"2", "3"}) {
    GpuCommands::Keep(ran.Note("made " + n));
    GpuCommands::BeginFrame();
    GpuCommands::Run(ran.Note("frame " + n));
    GpuCommands::Release(ran.Note("deleted " + n));
    GpuCommands::Capture(ran.Note("screenshot " + n));
    GpuCommands::Show(ran.Note("shown " + n));
    GpuCommands::EndFrame();
  }
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held"}));  // recorded, not run here
  hold.Released.set_value();
  thread.Stop();
  EXPECT_TRUE(attached);
  EXPECT_TRUE(detached);
  EXPECT_FALSE(GpuCommands::Deferred());
  // Both screenshots read the frame drawn, before it is shown.
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held", "made 2", "made 3", "frame 3", "screenshot 2", "screenshot 3",
                                                 "shown 3", "deleted 2", "deleted 3"}));
  EXPECT_EQ(thread.FramesDrawn(), 2);
}

TEST(RenderThreadTest, WhatIsMadeAfterTheLastFrameRunsAfterItAndDrawingIntoTexturesKeepsItsOrder) {
  Ran ran;
  RenderThread thread(nullptr, nullptr);
  thread.Start();
  Hold hold;
  hold.Begin(ran);
  GpuCommands::BeginFrame();
  GpuCommands::Run(ran.Note("frame 2"));
  GpuCommands::EndFrame();
  // Outside a frame, drawing (into a texture) goes in order with what is made.
  GpuCommands::Keep(ran.Note("made"));
  GpuCommands::Run(ran.Note("drawn into a texture"));
  GpuCommands::Release(ran.Note("deleted"));
  hold.Released.set_value();
  thread.Stop();
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held", "frame 2", "made", "drawn into a texture", "deleted"}));
}

TEST(RenderThreadTest, ARenderThreadThatTakesNothingIsStalledUntilItTakesAgain) {
  Ran ran;
  RenderThread thread(nullptr, nullptr);
  thread.Start();
  Hold hold;
  hold.Begin(ran);
  int handed = 0;
  for (; handed < 1000 && !GpuCommands::Stalled(); ++handed) {
    GpuCommands::BeginFrame();
    GpuCommands::Run([] {});
    GpuCommands::EndFrame();
  }
  EXPECT_TRUE(GpuCommands::Stalled());
  EXPECT_GE(handed, RenderThread::StalledAfterHands - 1);
  hold.Released.set_value();
  // It takes the waiting frames in one go as soon as it is free.
  for (int i = 0; i < 5000 && GpuCommands::Stalled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(GpuCommands::Stalled());
  thread.Stop();
  EXPECT_FALSE(GpuCommands::Stalled());
}

TEST(RenderThreadTest, ANewerFrameReplacesTheWaitingOneWhichIsHandedBackToBeDestroyed) {
  GpuBatch waiting;
  Ran ran;
  waiting.Kept.push_back(ran.Note("made 1"));
  waiting.Frame.push_back(ran.Note("frame 1"));
  waiting.HasFrame = true;
  GpuBatch newer;
  newer.Kept.push_back(ran.Note("made 2"));
  newer.Frame.push_back(ran.Note("frame 2"));
  newer.Released.push_back(ran.Note("deleted 2"));
  newer.HasFrame = true;
  const auto dropped = waiting.Append(std::move(newer));
  EXPECT_EQ(dropped.size(), 1u);
  EXPECT_TRUE(newer.Empty());
  waiting.RunAll();
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made 1", "made 2", "frame 2", "deleted 2"}));
}

}  // namespace
}  // namespace Stonemere
