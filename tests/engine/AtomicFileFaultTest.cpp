// A write that fails half way (here: the process may not make files larger than 64 bytes, as a
// full disk would stop it) leaves the old file whole and says so.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/QuitSignal.h"

namespace Stonemere {

namespace {
// Lowers the file-size limit for its lifetime; SIGXFSZ ignored, so the write fails with EFBIG.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &_old);
    _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &_old);
    std::signal(SIGXFSZ, _oldHandler);
  }
  rlimit _old{};
  void (*_oldHandler)(int) = nullptr;
};
}  // namespace

TEST(AtomicFileFaults, AWriteCutShortKeepsTheOldFileAndReportsAFullDisk) {
  struct Case {
    const char* Name;
    bool (*Write)(const std::filesystem::path&, const std::string&, std::string&, WriteFailure&);
  };
  const Case cases[] = {
      {"Write",
       [](const std::filesystem::path& f, const std::string& text, std::string& error, WriteFailure& failure) {
         return AtomicFile::Write(f, text.data(), text.size(), error, true, &failure);
       }},
      {"WriteKeepingBackup",
       [](const std::filesystem::path& f, const std::string& text, std::string& error, WriteFailure& failure) {
         std::filesystem::path backup = f;
         backup += ".bak";
         return AtomicFile::WriteKeepingBackup(f, backup, text.data(), text.size(), error, true, &failure);
       }},
  };
  for (const Case& c : cases) {
    Testing::TempFolder folder("atomicfull");
    const std::filesystem::path file = folder.Path() / "save.dat";
    std::string error;
    WriteFailure failure = WriteFailure::Other;
    ASSERT_TRUE(c.Write(file, "the old save", error, failure)) << c.Name << ": " << error;
    EXPECT_EQ(failure, WriteFailure::None) << c.Name;
    bool written = true;
    {
      FileSizeLimit limit(64);
      written = c.Write(file, std::string(4096, 'n'), error, failure);
    }
    EXPECT_FALSE(written) << c.Name;
    EXPECT_NE(error.find("cannot write"), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(failure, WriteFailure::DiskFull) << c.Name;
    std::string text;
    ASSERT_TRUE(AtomicFile::Read(file, text, error)) << error;
    EXPECT_EQ(text, "the old save") << c.Name;
    EXPECT_EQ(AtomicFile::RemoveLeftovers(file), 0) << c.Name << ": a temporary was left behind";
  }
}

TEST(QuitSignal, TermAndInterruptOnlyAskTheLoopToEnd) {
  QuitSignal::Install();
  for (int signal : {SIGTERM, SIGINT, SIGTERM}) {
    QuitSignal::Clear();
    ASSERT_EQ(std::raise(signal), 0);
    // Still running: a second signal during the quit save cannot cut it short.
    EXPECT_TRUE(QuitSignal::Received()) << signal;
  }
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  QuitSignal::Clear();
}

}  // namespace Stonemere
