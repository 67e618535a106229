/*
 * Turns the recorded frame times into a CSV table and a one-line text summary. Summary computes
 * the means and 95th percentiles itself, then appends the render thread's part and the texts from
 * SavingSummary and StartSummary, which are empty when no frame saved or reached those marks.
 * Write puts only the CSV into the file. The methods read _frames and change nothing, so they can
 * be called at any point while frames are still being recorded.
 */
#include "platform/render/FrameReport.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/AtomicFile.h"

namespace Stonemere {

// The header, the format string and the argument list must keep the same 17 columns in the same
// order. Frames are numbered from 1, so _frames[0] is written as frame 1.
std::string FrameReport::ToCsv() const {
  std::string out =
      "frame,frame_ms,render_ms,chunks,quads,render_cpu_ms,frames_drawn,draw_ms,draw_cpu_ms,draw_interval_ms,quads_sent,"
      "work_ms,work_cpu_ms,saving,since_launch_ms,terrain_shown,view_filled\n";
  // snprintf cuts a longer line to fit, which would also lose its newline and join two rows, so
  // this must grow with the columns.
  char line[288];
  for (std::size_t i = 0; i < _frames.size(); ++i) {
    const Frame& f = _frames[i];
    std::snprintf(line, sizeof line, "%zu,%.3f,%.3f,%d,%d,%.3f,%d,%.3f,%.3f,%.3f,%d,%.3f,%.3f,%d,%.3f,%d,%d\n", i + 1,
                  f.FrameMs, f.RenderMs, f.Chunks, f.Quads, f.RenderCpuMs, f.FramesDrawn, f.DrawMs, f.DrawCpuMs,
                  f.DrawIntervalMs, f.QuadsSent, f.WorkMs, f.WorkCpuMs, f.Saving ? 1 : 0, f.SinceLaunchMs,
                  f.TerrainShown ? 1 : 0, f.ViewFilled ? 1 : 0);
    out += line;
  }
  return out;
}

std::string FrameReport::Summary() const {
  // Everything below needs at least one frame: the divisions by n, front() and back(), and size()
  // - 1 in percentile95.
  if (_frames.empty()) return "0 frames";
  double frame = 0.0, render = 0.0, cpu = 0.0;
  std::vector<double> renders, cpus;
  for (const Frame& f : _frames) {
    frame += f.FrameMs;
    render += f.RenderMs;
    cpu += f.RenderCpuMs;
    renders.push_back(f.RenderMs);
    cpus.push_back(f.RenderCpuMs);
  }
  // Sorts its argument in place and takes the value at index size * 0.95, rounded down: index 47
  // of 50 values, index 9 (the largest) of 10. The min keeps the index within the vector.
  auto percentile95 = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * 0.95))];
  };
  const double n = double(_frames.size());
  char text[400];
  // The rate comes from the total time, not from averaged rates: 3 frames that took 50 ms together
  // give 1000 * 3 / 50 = 60 fps.
  std::snprintf(text, sizeof text,
                "%zu frames: frame mean %.2f ms (%.1f fps), render submission mean %.2f ms, 95th percentile %.2f ms, "
                "of it on the main thread's processor mean %.2f ms, 95th percentile %.2f ms",
                _frames.size(), frame / n, frame > 0.0 ? 1000.0 * n / frame : 0.0, render / n, percentile95(renders), cpu / n,
                percentile95(cpus));
  std::string summary = text;
  // The render thread: frames drawn between the first and the last line, over that time.
  const Frame& first = _frames.front();
  const Frame& last = _frames.back();
  // FramesDrawn is a running count that stays at -1 without a render thread. Two lines are the
  // least that span any time, and n - 1 is a divisor below.
  if (last.FramesDrawn > 0 && _frames.size() > 1) {
    double elapsed = 0.0, draw = 0.0, drawCpu = 0.0;
    // Starts at the second line, because the first one's time lies before the count that the
    // difference starts from.
    for (std::size_t i = 1; i < _frames.size(); ++i) {
      elapsed += _frames[i].FrameMs;
      draw += _frames[i].DrawMs;
      drawCpu += _frames[i].DrawCpuMs;
    }
    // A first line still at -1 counts as 0. With counts of 10 and 130 over 2000 ms, 120 frames
    // were drawn, at 60 fps.
    const int drawn = last.FramesDrawn - std::max(0, first.FramesDrawn);
    std::snprintf(text, sizeof text, "; render thread: %d frames drawn (%.1f fps), mean %.2f ms, processor mean %.2f ms", drawn,
                  elapsed > 0.0 ? 1000.0 * drawn / elapsed : 0.0, draw / (n - 1.0), drawCpu / (n - 1.0));
    summary += text;
  }
  return summary + SavingSummary() + StartSummary();
}

// How soon the player saw land, and how soon the whole view was there.
std::string FrameReport::StartSummary() const {
  std::string out;
  char text[96];
  // Appends the earliest frame that has the given flag set, or nothing when none has. A flag first
  // set at index 11 with SinceLaunchMs 3500 reads "12 at 3.50 s".
  auto first = [&](bool Frame::*flag, const char* what) {
    for (std::size_t i = 0; i < _frames.size(); ++i)
      if (_frames[i].*flag) {
        std::snprintf(text, sizeof text, "; %s %zu at %.2f s", what, i + 1, _frames[i].SinceLaunchMs / 1000.0);
        out += text;
        return;
      }
  };
  first(&Frame::TerrainShown, "first terrain frame");
  first(&Frame::ViewFilled, "view filled from frame");
  return out;
}

// The frames a save costs beside the frame everything else costs, for the goal that saving never
// shows in a frame.
std::string FrameReport::SavingSummary() const {
  int saving = 0;
  double worst = 0.0, worstWork = 0.0, worstCpu = 0.0;
  std::vector<double> frames, works, cpus;
  // Every frame goes into the medians, saving ones included; only saving frames count for the
  // worst values. Each maximum is kept separately, so the three may come from different frames.
  for (const Frame& f : _frames) {
    frames.push_back(f.FrameMs);
    works.push_back(f.WorkMs);
    cpus.push_back(f.WorkCpuMs);
    if (!f.Saving) continue;
    ++saving;
    worst = std::max(worst, f.FrameMs);
    worstWork = std::max(worstWork, f.WorkMs);
    worstCpu = std::max(worstCpu, f.WorkCpuMs);
  }
  // Past this point at least one frame exists, which median needs to index its vector.
  if (saving == 0) return "";
  // nth_element puts only the middle value in its place, which is cheaper than a full sort. An
  // even count takes the upper of the two middle values: 10, 16, 17, 40 gives 17.
  auto median = [](std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
  };
  char text[240];
  std::snprintf(text, sizeof text,
                "; saving: %d frames, worst %.2f ms (work %.2f ms, processor %.2f ms); every frame: median %.2f ms (work "
                "%.2f ms, processor %.2f ms)",
                saving, worst, worstWork, worstCpu, median(frames), median(works), median(cpus));
  return text;
}

bool FrameReport::Write(const std::filesystem::path& file, std::string& error) const {
  return AtomicFile::Write(file, ToCsv(), error);
}

}  // namespace Stonemere
