/*
 * Checks the order in which GPU commands run when a queue has a render thread and when it has
 * none. Each command appends a name to one list, and the tests compare that list with the order
 * wanted. To pile work up behind a thread, a first command blocks it on a promise, the test
 * records more, then fulfils the promise and calls Stop before it reads the final list. The last
 * test joins two batches by hand, without a thread.
 */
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
  // The command points back to this object, so the object has to live until the command has run.
  // The name is captured by value, which lets callers pass a temporary string.
  GpuBatch::Command Note(std::string name) {
    return [this, name] { Names.push_back(name); };
  }
};

// A command that holds the render thread until let go, so the frames after it pile up.
struct Hold {
  // Started goes from the render thread to the test and Released the other way. A promise can be
  // fulfilled only once, so each Hold serves for a single Begin.
  std::promise<void> Started, Released;
  void Begin(Ran& ran, GpuCommands& gpu) {
    // Recorded with Keep because kept commands survive when their frame is replaced; a drawing
    // command could be dropped by the next pass of the loop below.
    gpu.Keep([this, &ran] {
      ran.Names.push_back("held");
      Started.set_value();
      Released.get_future().wait();
    });
    // A hand-over misses when the render thread holds the lock that moment; the next one goes.
    auto started = Started.get_future();
    // Hands over empty frames until the held command has begun. When this returns, the render
    // thread is blocked inside that command and takes nothing more.
    do {
      gpu.BeginFrame();
      gpu.EndFrame();
    } while (started.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
  }
};

TEST(RenderThreadTest, WithoutARenderThreadCommandsRunAtOnce) {
  GpuCommands gpu;
  Ran ran;
  gpu.Keep(ran.Note("made"));
  gpu.BeginFrame();
  gpu.Run(ran.Note("drawn"));
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made", "drawn"}));
  gpu.EndFrame();
  gpu.Capture(ran.Note("read"));
  gpu.Show(ran.Note("shown"));
  gpu.Release(ran.Note("deleted"));
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made", "drawn", "read", "shown", "deleted"}));
  EXPECT_FALSE(gpu.Deferred());
}

TEST(RenderThreadTest, AWaitingFrameIsReplacedButWhatItMadeReadAndDeletedStillRunsAroundTheNewest) {
  GpuCommands gpu;
  Ran ran;
  bool attached = false, detached = false;
  RenderThread thread(gpu, [&] { attached = true; }, [&] { detached = true; });
  thread.Start();
  EXPECT_TRUE(gpu.Deferred());
  Hold hold;
  hold.Begin(ran, gpu);
  for (const std::string n : {"2", "3"}) {
    gpu.Keep(ran.Note("made " + n));
    gpu.BeginFrame();
    gpu.Run(ran.Note("frame " + n));
    gpu.Release(ran.Note("deleted " + n));
    gpu.Capture(ran.Note("screenshot " + n));
    gpu.Show(ran.Note("shown " + n));
    gpu.EndFrame();
  }
  // Frame 3 has by now replaced frame 2: "frame 2" and "shown 2" are gone, while what both frames
  // made, captured and released is still due.
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held"}));  // recorded, not run here
  hold.Released.set_value();
  thread.Stop();
  EXPECT_TRUE(attached);
  EXPECT_TRUE(detached);
  EXPECT_FALSE(gpu.Deferred());
  // Both screenshots read the frame drawn, before it is shown.
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held", "made 2", "made 3", "frame 3", "screenshot 2", "screenshot 3",
                                                 "shown 3", "deleted 2", "deleted 3"}));
  // The two are the held frame and frame 3. An empty frame that Begin left waiting is replaced
  // like frame 2 and does not count.
  EXPECT_EQ(thread.FramesDrawn(), 2);
}

TEST(RenderThreadTest, WhatIsMadeAfterTheLastFrameRunsAfterItAndDrawingIntoTexturesKeepsItsOrder) {
  GpuCommands gpu;
  Ran ran;
  RenderThread thread(gpu, nullptr, nullptr);
  thread.Start();
  Hold hold;
  hold.Begin(ran, gpu);
  gpu.BeginFrame();
  gpu.Run(ran.Note("frame 2"));
  gpu.EndFrame();
  // Outside a frame, drawing (into a texture) goes in order with what is made.
  gpu.Keep(ran.Note("made"));
  gpu.Run(ran.Note("drawn into a texture"));
  gpu.Release(ran.Note("deleted"));
  hold.Released.set_value();
  thread.Stop();
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"held", "frame 2", "made", "drawn into a texture", "deleted"}));
}

TEST(RenderThreadTest, ARenderThreadThatTakesNothingIsStalledUntilItTakesAgain) {
  GpuCommands gpu;
  Ran ran;
  RenderThread thread(gpu, nullptr, nullptr);
  thread.Start();
  Hold hold;
  hold.Begin(ran, gpu);
  int handed = 0;
  // The limit of 1000 makes the test fail instead of looping for ever if the queue never reports a
  // stall.
  for (; handed < 1000 && !gpu.Stalled(); ++handed) {
    gpu.BeginFrame();
    gpu.Run([] {});
    gpu.EndFrame();
  }
  EXPECT_TRUE(gpu.Stalled());
  // One fewer is accepted because Begin may already have left one hand-over that was not taken.
  EXPECT_GE(handed, RenderThread::StalledAfterHands - 1);
  hold.Released.set_value();
  // It takes the waiting frames in one go as soon as it is free.
  for (int i = 0; i < 5000 && gpu.Stalled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(gpu.Stalled());
  thread.Stop();
  EXPECT_FALSE(gpu.Stalled());
}

TEST(RenderThreadTest, EachContextsQueueRecordsOnlyForItsOwnRenderThread) {
  GpuCommands gpu, unwindowed;
  Ran ran;
  RenderThread thread(gpu, nullptr, nullptr);
  thread.Start();
  EXPECT_TRUE(gpu.Deferred());
  EXPECT_FALSE(unwindowed.Deferred());
  unwindowed.Keep(ran.Note("made"));
  unwindowed.Release(ran.Note("deleted"));
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made", "deleted"}));
  thread.Stop();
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
  // The single command handed back is "frame 1", which has not run; "made 1" stays in the waiting
  // batch and runs ahead of "made 2".
  EXPECT_EQ(dropped.size(), 1u);
  EXPECT_TRUE(newer.Empty());
  waiting.RunAll();
  EXPECT_EQ(ran.Names, (std::vector<std::string>{"made 1", "made 2", "frame 2", "deleted 2"}));
}

}  // namespace
}  // namespace Stonemere
