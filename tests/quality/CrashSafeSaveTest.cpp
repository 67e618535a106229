// Saving survives being killed at any moment: a child process saves in a loop and is killed
// with SIGKILL at a random time; what is on disk then must load to the state of the last save
// that finished or of the one that was interrupted, never to anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/Log.h"

using namespace Stonemere;

namespace {

constexpr int Kills = 200;
constexpr const char* RecordName = "SaveData";

// The record of save number `state`: big enough that writing it takes a while.
UserData RecordOfState(long state) {
  UserData record;
  record.NameUser = "state " + std::to_string(state);
  record.Gold = float(state);
  record.Level = int(state % 50) + 1;
  for (int b = 0; b < 20; ++b) {
    UserData::AutoBuildingSaving building;
    building.Id = b;
    building.x = float(state + b);
    for (int cell = 0; cell < 400; ++cell) building.BitIndexRemaining.push_back(int(state) * 7 + cell);
    record.AutoBuildingSavings.push_back(building);
  }
  return record;
}

// What the child said before it died: the last save it began and the last it finished.
struct Progress {
  long Began = -1;
  long Finished = -1;
};

[[noreturn]] void SaveForever(int report, long first) {
  for (long state = first;; ++state) {
    dprintf(report, "b %ld\n", state);
    SaveSystem::SaveData(RecordOfState(state), RecordName);
    dprintf(report, "e %ld\n", state);
  }
}

Progress ReadProgress(int report) {
  Progress progress;
  FILE* in = fdopen(report, "r");
  char kind = 0;
  long state = 0;
  while (std::fscanf(in, " %c %ld", &kind, &state) == 2) (kind == 'b' ? progress.Began : progress.Finished) = state;
  std::fclose(in);
  return progress;
}

// Starts a saving child, kills it after `delay`, and returns what it reported.
Progress SaveAndKill(long first, std::chrono::microseconds delay) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    SaveForever(pipeEnds[1], first);
  }
  ::close(pipeEnds[1]);
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended on its own";
  return ReadProgress(pipeEnds[0]);
}

}  // namespace

TEST(CrashSafeSave, EveryKillLeavesTheRecordBeforeOrAfterTheInterruptedSave) {
  Testing::TempFolder folder("crashsave");
  SaveSystem::SetPersistentDataPath(folder.Path());
  SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMicroseconds(0, 15000);

  long lastOnDisk = -1;
  int interrupted = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    const Progress progress = SaveAndKill(lastOnDisk + 1, std::chrono::microseconds(delayMicroseconds(random)));
    if (progress.Began > progress.Finished) ++interrupted;
    const long before = progress.Finished >= 0 ? progress.Finished : lastOnDisk;
    const long after = progress.Began >= 0 ? progress.Began : lastOnDisk;

    LogCapture log;
    const auto loaded = SaveSystem::LoadData<UserData>(RecordName);
    if (before < 0 && !loaded) continue;  // killed before the very first save was in place
    ASSERT_TRUE(loaded.has_value()) << "kill " << kill << ": no record loads";
    const long state = long(loaded->Gold);
    ASSERT_TRUE(state == before || state == after)
        << "kill " << kill << ": the record is state " << state << ", not " << before << " or " << after;
    ASSERT_EQ(*loaded, RecordOfState(state)) << "kill " << kill << ": the record of state " << state << " is damaged";
    ASSERT_TRUE(log.Lines().empty()) << "kill " << kill << ": " << log.Lines().front().Text;
    lastOnDisk = state;
  }
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SaveSystem::FilePath(RecordName).parent_path())) {
    EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
    ++files;
  }
  std::printf("%d kills, %d inside a save, %ld saves in place, %d files in the save folder\n", Kills, interrupted,
              lastOnDisk + 1, files);
  // The test only means something if the kills landed inside saves and saving went on.
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(lastOnDisk, 0);
  SaveSystem::ClearKey();
}
