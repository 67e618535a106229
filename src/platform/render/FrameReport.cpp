#include "platform/render/FrameReport.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/AtomicFile.h"

namespace Stonemere {

std::string FrameReport::ToCsv() const {
  std::string out = "frame,frame_ms,render_ms,chunks,quads,render_cpu_ms\n";
  char line[128];
  for (std::size_t i = 0; i < _frames.size(); ++i) {
    const Frame& f = _frames[i];
    std::snprintf(line, sizeof line, "%zu,%.3f,%.3f,%d,%d,%.3f\n", i + 1, f.FrameMs, f.RenderMs, f.Chunks, f.Quads, f.RenderCpuMs);
    out += line;
  }
  return out;
}

std::string FrameReport::Summary() const {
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
  auto percentile95 = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * 0.95))];
  };
  const double n = double(_frames.size());
  char text[260];
  std::snprintf(text, sizeof text,
                "%zu frames: frame mean %.2f ms (%.1f fps), render submission mean %.2f ms, 95th percentile %.2f ms, "
                "of it on the main thread's processor mean %.2f ms, 95th percentile %.2f ms",
                _frames.size(), frame / n, frame > 0.0 ? 1000.0 * n / frame : 0.0, render / n, percentile95(renders), cpu / n,
                percentile95(cpus));
  return text;
}

bool FrameReport::Write(const std::filesystem::path& file, std::string& error) const {
  return AtomicFile::Write(file, ToCsv(), error);
}

}  // namespace Stonemere
