#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace Stonemere {

// Per-frame times for the --frame-report flag: the whole frame on the main thread up to and
// including presenting it, the part spent submitting the picture (wall clock, so it includes
// waits on the rasteriser when its queue is full) and the main thread's own processor time in
// that part, with what the chunk renderer drew. With a render thread, submitting is recording
// the frame, and each line also has the render thread's frames drawn so far, the last one's
// wall-clock and processor time and how long after the one before it was shown.
class FrameReport {
 public:
  struct Frame {
    double FrameMs = 0.0;
    double RenderMs = 0.0;
    int Chunks = 0;
    int Quads = 0;
    double RenderCpuMs = 0.0;
    int FramesDrawn = -1;  // -1: no render thread
    double DrawMs = 0.0;
    double DrawCpuMs = 0.0;
    double DrawIntervalMs = 0.0;  // from the render thread's frame before the last to the last
    int QuadsSent = 0;  // of Quads, those handed to GL (facing the camera, near plants)
    // The frame's own work: FrameMs without the pause that keeps pace with the render thread.
    double WorkMs = 0.0;
    double WorkCpuMs = 0.0;  // of it, the main thread's own processor time
    // A save was being handed to the save worker, written by it or taken back in this frame.
    bool Saving = false;
    double SinceLaunchMs = 0.0;  // at the end of the frame
    // The world is up and its loading panel down, with terrain drawn.
    bool TerrainShown = false;
    // Every chunk within the view distance is loaded and has its current mesh.
    bool ViewFilled = false;
  };

  void Record(const Frame& frame) { _frames.push_back(frame); }
  const std::vector<Frame>& Frames() const { return _frames; }

  // One CSV line per frame after a header line.
  std::string ToCsv() const;
  // "N frames: frame mean A ms (B fps), render submission mean C ms, 95th percentile D ms,
  // of it on the main thread's processor mean E ms, 95th percentile F ms", and with a render
  // thread "; render thread: G frames drawn (H fps), mean I ms, processor mean J ms", and when
  // frames were saving "; saving: K frames, worst L ms (work M ms, processor P ms); every frame:
  // median N ms (work O ms, processor Q ms)", each worst and median taken on its own; then, once
  // they happened, "; first terrain frame R at S s" and "; view filled from frame T at U s".
  std::string Summary() const;
  bool Write(const std::filesystem::path& file, std::string& error) const;

 private:
  std::string SavingSummary() const;
  std::string StartSummary() const;
  std::vector<Frame> _frames;
};

}  // namespace Stonemere
