/*
 * Covers event listeners, the log and whole-file replacement. The event tests record calls in
 * local variables and check who ran after removals, also during an Invoke. The log and file tests
 * each work in a temporary folder named after the process id, cleared before and after, so runs
 * side by side do not meet.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

using namespace Stonemere;

TEST(Event, RunTimeListenersAreRemovedApartFromAuthoredOnes) {
  Event<int> clicked;
  std::string calls;
  clicked.AddPersistent([&](int v) { calls += "authored" + std::to_string(v) + " "; });
  const auto id = clicked.Add([&](int v) { calls += "runtime" + std::to_string(v) + " "; });
  clicked.Add([&](int) { calls += "second "; });
  clicked.Invoke(1);
  EXPECT_EQ(calls, "authored1 runtime1 second ");

  calls.clear();
  EXPECT_TRUE(clicked.Remove(id));
  // An id is good for one removal; the second try reports false.
  EXPECT_FALSE(clicked.Remove(id));
  // Drops the "second" listener, whose id was not kept, but not the persistent one. Only Clear
  // below empties the event.
  clicked.RemoveAllListeners();
  clicked.Invoke(2);
  EXPECT_EQ(calls, "authored2 ");
  clicked.Clear();
  EXPECT_TRUE(clicked.Empty());
}

TEST(Event, AListenerMayRemoveItselfOrOthersWhileInvoked) {
  Event<> e;
  int a = 0, b = 0;
  // Declared before the first listener, which captures it by reference and reads it during Invoke,
  // when the second Add has already filled it in.
  Event<>::Id second = 0;
  e.Add([&] {
    ++a;
    e.Remove(second);  // removed before its turn: must not run
  });
  second = e.Add([&] { ++b; });
  e.Invoke();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST(Log, CaptureSeesLinesAndTheFileKeepsThem) {
  const auto folder = std::filesystem::temp_directory_path() / ("stonemere-log-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(Log::OpenFile(folder / "game.log"));
  // This setting outlives the test, so it is switched back on below.
  Log::SetEchoToStderr(false);
  {
    LogCapture capture;
    Log::Info("hello");
    Log::Error("UI not been registered");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "UI not been registered"));
    // The level has to match as well as the text.
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "UI not been registered"));
    EXPECT_EQ(capture.Lines().size(), 2u);
  }
  // Closed before reading, so that the comparison sees the finished file.
  Log::CloseFile();
  Log::SetEchoToStderr(true);
  std::string text, error;
  ASSERT_TRUE(AtomicFile::Read(folder / "game.log", text, error));
  EXPECT_EQ(text, "[info] hello\n[error] UI not been registered\n");
  std::filesystem::remove_all(folder);
}

TEST(AtomicFile, ReplacesWholeFilesAndLeavesNoTemporaries) {
  const auto folder = std::filesystem::temp_directory_path() / ("stonemere-atomic-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::string error, text;
  // Neither `folder` nor "sub" exists at this point, so Write has to create the parent folders.
  ASSERT_TRUE(AtomicFile::Write(folder / "sub" / "a.txt", "first", error)) << error;
  ASSERT_TRUE(AtomicFile::Write(folder / "sub" / "a.txt", "second", error)) << error;
  ASSERT_TRUE(AtomicFile::Read(folder / "sub" / "a.txt", text, error));
  EXPECT_EQ(text, "second");
  int files = 0;
  // Adds 1 for each regular file; a forgotten temporary would make the count 2.
  for (auto& entry : std::filesystem::directory_iterator(folder / "sub")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
  // A folder in the way of the file: reported, not thrown.
  std::filesystem::create_directories(folder / "blocked");
  EXPECT_FALSE(AtomicFile::Write(folder / "blocked", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AtomicFile::Read(folder / "missing", text, error));
  std::filesystem::remove_all(folder);
}
