/*
 * Covers two things: render settings kept in a JSON file, and the frame report that turns recorded
 * frames into CSV lines and a one-line summary. The settings tests write real files in a temporary
 * directory and load them into fresh objects, so the values compared come from disk or from the
 * defaults. The report tests record frames with a few chosen outliers and compare the text with
 * figures that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/AtomicFile.h"
#include "platform/render/FrameReport.h"
#include "platform/render/RenderSettings.h"

namespace Stonemere {
namespace {

std::filesystem::path TempFile(const char* name) {
  const auto dir = std::filesystem::temp_directory_path() / "stonemere-render-tests";
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(RenderSettingsTest, SavedSettingsComeBackAndAMissingFileKeepsDefaults) {
  const auto file = TempFile("render-roundtrip.json");
  // The directory outlives a run, so a file saved by an earlier one would otherwise be loaded here
  // instead of the defaults.
  std::filesystem::remove(file);
  RenderSettings settings;
  std::string error;
  // A missing file counts as success, unlike a file with bad content, for which Load returns
  // false.
  EXPECT_TRUE(settings.Load(file, error));
  EXPECT_EQ(settings, RenderSettings{});
  settings.ViewDistance = 12;
  settings.FieldOfView = 75.5f;
  settings.VSync = false;
  settings.Fullscreen = true;
  ASSERT_TRUE(settings.Save(file, error)) << error;
  RenderSettings loaded;
  ASSERT_TRUE(loaded.Load(file, error)) << error;
  EXPECT_EQ(loaded, settings);
}

TEST(RenderSettingsTest, BadValuesKeepTheirDefaultsAndAreNamed) {
  const auto file = TempFile("render-bad.json");
  // Text is the whole file and Mentions is what the error must contain besides the file's path.
  // The cases are broken syntax, a number out of range, a string for a number and a number for a
  // boolean.
  struct Case {
    const char* Text;
    const char* Mentions;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"({"ViewDistance": 100, "FieldOfView": 70})", "\"ViewDistance\""},
      {R"({"ViewDistance": 10, "FieldOfView": "wide"})", "\"FieldOfView\""},
      {R"({"VSync": 1})", "\"VSync\""},
  };
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, c.Text, error));
    RenderSettings settings;
    EXPECT_FALSE(settings.Load(file, error)) << c.Text;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.Mentions), std::string::npos) << error;
  }
  // Good values beside a bad one still count.
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(file, R"({"ViewDistance": 100, "FieldOfView": 70})", error));
  RenderSettings settings;
  settings.Load(file, error);
  // The 100 is refused rather than clamped, so the default of 8 stays.
  EXPECT_EQ(settings.ViewDistance, 8);
  EXPECT_FLOAT_EQ(settings.FieldOfView, 70.0f);
}

TEST(FrameReportTest, WritesOneLinePerFrameAndSummarises) {
  FrameReport report;
  // Only the last frame differs. The submission mean is (19 · 1 + 9) / 20 = 1.40 ms, the processor
  // mean (19 · 1 + 5) / 20 = 1.20 ms, and the 95th percentile of 20 values falls on the largest.
  for (int i = 0; i < 20; ++i) report.Record({10.0, i == 19 ? 9.0 : 1.0, 40, 5000, i == 19 ? 5.0 : 1.0});
  const std::string csv = report.ToCsv();
  // The header and 20 frames, the last line ended by a newline too.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 21);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "frame,frame_ms,render_ms,chunks,quads,render_cpu_ms,frames_drawn,draw_ms,draw_cpu_ms,draw_interval_ms,quads_sent,"
            "work_ms,work_cpu_ms,saving,since_launch_ms,terrain_shown,view_filled");
  // Lines are numbered from 1. The -1 stands in frames_drawn when a frame was recorded without a
  // count, and the summary then has no render thread part.
  EXPECT_NE(csv.find("\n20,10.000,9.000,40,5000,5.000,-1,0.000,0.000,0.000,0,0.000,0.000,0,0.000,0,0\n"), std::string::npos);
  EXPECT_EQ(report.Summary(),
            "20 frames: frame mean 10.00 ms (100.0 fps), render submission mean 1.40 ms, 95th percentile 9.00 ms, "
            "of it on the main thread's processor mean 1.20 ms, 95th percentile 5.00 ms");
}

TEST(FrameReportTest, CountsTheRenderThreadsFramesBetweenTheFirstLineAndTheLast) {
  // The render thread drew 3 frames before the first line and then one every 20 ms while the
  // main thread's frames took 10 ms.
  FrameReport report;
  // The count runs from 3 to 13, so 10 frames were drawn. Between the first line and the last lie
  // 20 frames of 10 ms, and 10 in 200 ms gives 50 fps; counting all 21 would give about 47.6.
  for (int i = 0; i < 21; ++i) report.Record({10.0, 0.5, 40, 5000, 0.4, 3 + i / 2, 18.0, 12.0});
  EXPECT_EQ(report.Summary(),
            "21 frames: frame mean 10.00 ms (100.0 fps), render submission mean 0.50 ms, 95th percentile 0.50 ms, "
            "of it on the main thread's processor mean 0.40 ms, 95th percentile 0.40 ms; "
            "render thread: 10 frames drawn (50.0 fps), mean 18.00 ms, processor mean 12.00 ms");
}

TEST(FrameReportTest, GivesTheWorstSavingFrameAndTheMedianOfAll) {
  FrameReport report;
  // Frames of 10 ms (work 4 ms, 3 ms of processor), three of them saving, one of those 30 ms long
  // (work 12 ms) and another with 6 ms of processor; the slowest frame is not a saving one.
  for (int i = 0; i < 11; ++i) {
    FrameReport::Frame f;
    // Frame index 7 is the slowest but not saving, so its 50, 45 and 40 ms must stay out of the
    // worst saving figures.
    f.FrameMs = i == 7 ? 50.0 : i == 4 ? 30.0 : 10.0;
    f.WorkMs = i == 7 ? 45.0 : i == 4 ? 12.0 : 4.0;
    f.WorkCpuMs = i == 7 ? 40.0 : i == 5 ? 6.0 : 3.0;
    f.Saving = i >= 3 && i <= 5;
    report.Record(f);
  }
  const std::string summary = report.Summary();
  // Each worst figure is taken on its own: 30 and 12 ms come from index 4, 6 ms from index 5. Nine
  // of the eleven frames share the ordinary values, so the medians ignore the outliers.
  EXPECT_NE(summary.find("; saving: 3 frames, worst 30.00 ms (work 12.00 ms, processor 6.00 ms); every frame: median 10.00 ms "
                         "(work 4.00 ms, processor 3.00 ms)"),
            std::string::npos)
      << summary;
  EXPECT_NE(report.ToCsv().find("\n5,30.000,0.000,0,0,0.000,-1,0.000,0.000,0.000,0,12.000,3.000,1,0.000,0,0\n"), std::string::npos);
}

TEST(FrameReportTest, SaysWhenTheFirstTerrainWasShownAndWhenTheViewWasFirstFilled) {
  FrameReport report;
  // Land shows from the fourth frame on; the view fills at the seventh, empties as the player
  // walks on and fills again.
  for (int i = 0; i < 10; ++i) {
    FrameReport::Frame f;
    f.FrameMs = 10.0;
    // Index 3 gives 900 + 750 = 1650 ms and index 6 gives 900 + 1500 = 2400 ms. The summary shows
    // these in seconds, the CSV in milliseconds.
    f.SinceLaunchMs = 900.0 + 250.0 * i;
    f.TerrainShown = i >= 3;
    // The second filling, at index 9, must not replace the first in the summary.
    f.ViewFilled = i == 6 || i == 9;
    report.Record(f);
  }
  const std::string summary = report.Summary();
  EXPECT_NE(summary.find("; first terrain frame 4 at 1.65 s; view filled from frame 7 at 2.40 s"), std::string::npos)
      << summary;
  EXPECT_NE(report.ToCsv().find("\n7,10.000,0.000,0,0,0.000,-1,0.000,0.000,0.000,0,0.000,0.000,0,2400.000,1,1\n"),
            std::string::npos);
}

}  // namespace
}  // namespace Stonemere
