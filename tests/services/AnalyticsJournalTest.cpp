/*
 * Exercises the analytics journal against real files in temporary folders, and the one-line JSON
 * form its events take on disk. Events built by one helper are sent through a journal, the journal
 * is closed, and the files are read back and compared with the events that should have survived.
 * The same writer that fills the journal also measures line lengths and makes damaged lines here,
 * so a change to the format carries through to these tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/TempFolder.h"
#include "platform/engine/AtomicFile.h"
#include "services/AnalyticsEventJson.h"
#include "services/AnalyticsJournal.h"

namespace Stonemere {
namespace {

using namespace Analytics;

// Events differ only in product_id and TimeMs, so any two with the same number of digits in n
// serialize to lines of equal length. The rotation test counts on that.
AnalyticsEvent Numbered(int n) {
  AnalyticsEvent event;
  event.Name = "shop";
  event.Parameters = {{"type_shop", "_coin"}, {"product_id", std::to_string(n)}};
  event.UserId = "device-1";
  event.TimeMs = 1700000000000 + n;
  return event;
}

TEST(AnalyticsJournal, KeepsEveryEventInOrderAcrossRotationsUpToTheKeptFiles) {
  Testing::TempFolder folder("journal");
  // The added 1 is the newline. With n from 10 to 29 every line has this length, so a limit of 4 *
  // line holds exactly four events: twenty events fill five files, and the current file plus two
  // kept ones leave 3 * 4 = 12, numbers 18 to 29.
  const std::size_t line = AnalyticsEventJson::Write(Numbered(10)).size() + 1;
  const AnalyticsJournal::Settings settings{folder.Path() / "analytics", 4 * line, 2};
  {
    AnalyticsJournal journal(settings);
    for (int n = 10; n < 30; ++n) journal.Send(Numbered(n));
  }
  AnalyticsJournal reopened(settings);
  // The order of this list matters: ReadFiles joins the events in the order of the paths, so the
  // oldest file has to come first.
  const std::vector<std::filesystem::path> files = reopened.Files();
  ASSERT_EQ(files.size(), 3u);  // events.2, events.1, events
  for (const auto& file : files) EXPECT_LE(std::filesystem::file_size(file), 4 * line) << file;
  const AnalyticsJournal::Contents contents = AnalyticsJournal::ReadFiles(files);
  EXPECT_TRUE(contents.Problems.empty());
  // The newest twelve survive; the older files were dropped whole.
  std::vector<AnalyticsEvent> expected;
  for (int n = 18; n < 30; ++n) expected.push_back(Numbered(n));
  EXPECT_EQ(contents.Events, expected);
}

TEST(AnalyticsJournal, ALineCutShortByACrashIsSkippedWithAMessageAndTheNextRunStartsAFreshLine) {
  Testing::TempFolder folder("journal");
  const AnalyticsJournal::Settings settings{folder.Path(), 1 << 20, 2};
  const std::filesystem::path file = folder.Path() / std::string(AnalyticsJournal::FileName);
  const std::string whole = AnalyticsEventJson::Write(Numbered(1)) + "\n";
  // Thirty characters end inside the object and no newline follows, which is what an interrupted
  // write leaves behind.
  const std::string torn = AnalyticsEventJson::Write(Numbered(2)).substr(0, 30);
  std::ofstream(file, std::ios::binary) << whole << torn;

  AnalyticsJournal::Contents before = AnalyticsJournal::Read(whole + torn, "events.jsonl");
  EXPECT_EQ(before.Events, std::vector<AnalyticsEvent>{Numbered(1)});
  ASSERT_EQ(before.Problems.size(), 1u);
  EXPECT_EQ(before.Problems[0], "events.jsonl: line 2 is cut short (the game stopped while writing it); skipped");

  {
    AnalyticsJournal journal(settings);
    journal.Send(Numbered(3));
  }
  const AnalyticsJournal::Contents after = AnalyticsJournal::ReadFiles({file});
  EXPECT_EQ(after.Events, (std::vector<AnalyticsEvent>{Numbered(1), Numbered(3)}));
  ASSERT_EQ(after.Problems.size(), 1u);
  EXPECT_NE(after.Problems[0].find("line 2: is not a JSON object; skipped"), std::string::npos) << after.Problems[0];
}

TEST(AnalyticsJournal, AnswersTheReadinessCheckOnlyWhenItCanWrite) {
  Testing::TempFolder folder("journal");
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(folder.Path() / "blocked", "a file, not a folder", error));
  const struct {
    std::filesystem::path Folder;
    // A folder cannot be created beneath a regular file, so the second case fails on any account,
    // whatever its permissions.
    bool Ready;
  } cases[] = {{folder.Path() / "analytics", true}, {folder.Path() / "blocked" / "analytics", false}};
  for (const auto& c : cases) {
    AnalyticsJournal journal({c.Folder, 1 << 20, 2});
    // Atomic because the answer may come from another thread, and -1 so that an answer that never
    // came cannot pass for the 0 that means ready.
    std::atomic<int> status{-1};
    journal.CheckDependencies([&](int s) { status = s; });
    journal.WaitIdle();
    EXPECT_EQ(status == 0, c.Ready) << c.Folder;
  }
}

TEST(AnalyticsEventJson, ReadsBackWhatItWritesAndRefusesLinesThatAreNotOneEvent) {
  AnalyticsEvent property;
  property.Type = AnalyticsEvent::Kind::UserProperty;
  property.Name = "tier";
  property.Parameters = {{"value", "gold \"quoted\"\ttext"}};
  for (const AnalyticsEvent& event : {Numbered(7), property}) {
    AnalyticsEvent read;
    std::string problem;
    ASSERT_TRUE(AnalyticsEventJson::Read(AnalyticsEventJson::Write(event), read, problem)) << problem;
    EXPECT_EQ(read, event);
  }
  // Each object below spoils one field and leaves the others valid, so the problem text has to
  // name that very field.
  const struct {
    const char* Line;
    const char* Problem;
  } refused[] = {
      {"[1]", "is not a JSON object"},
      {R"({"type":"click","name":"a","params":{},"user":"","time":1})", "\"type\""},
      {R"({"type":"event","name":3,"params":{},"user":"","time":1})", "\"name\""},
      {R"({"type":"event","name":"a","params":{},"user":"","time":1.5})", "\"time\""},
      {R"({"type":"event","name":"a","params":[],"user":"","time":1})", "\"params\""},
      {R"({"type":"event","name":"a","params":{"k":1},"user":"","time":1})", "parameter \"k\""},
  };
  for (const auto& c : refused) {
    AnalyticsEvent read;
    std::string problem;
    EXPECT_FALSE(AnalyticsEventJson::Read(c.Line, read, problem)) << c.Line;
    EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Line << ": " << problem;
  }
}

}  // namespace
}  // namespace Stonemere
