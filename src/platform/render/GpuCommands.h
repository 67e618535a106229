#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace Stonemere {

class RenderThread;

// A GL object's name, shared by its owner and the commands that use it: the name is made,
// used and deleted where the GL context is, whenever those commands run.
struct GpuName {
  unsigned Id = 0;
};
using SharedGpuName = std::shared_ptr<GpuName>;

// What one hand-over to the render thread carries: commands that make, fill or change GPU
// objects (never dropped), the commands that draw one frame and the one that shows it (a newer
// frame replaces both), the commands that read the finished picture (never dropped: they read
// whichever frame is drawn), and deletions, which run after the frame because it may still
// draw what they delete.
struct GpuBatch {
  using Command = std::function<void()>;
  std::vector<Command> Kept;
  std::vector<Command> Frame;
  std::vector<Command> Captures;
  Command Show;
  std::vector<Command> Released;
  bool HasFrame = false;

  bool Empty() const { return Kept.empty() && Frame.empty() && Captures.empty() && !Show && Released.empty(); }
  // Adds a newer batch after this one. When the newer one has a frame, it replaces this one's,
  // which is handed back so its commands can be destroyed outside any lock.
  std::vector<Command> Append(GpuBatch&& newer);
  // The frame becomes part of what is kept, so what is kept from now on runs after it.
  void KeepFrame();
  void RunAll();
  void Clear();
};

// Every GL call of one GL context goes through its queue. Without a render thread a command
// runs at once on the calling thread, which holds the GL context. While a render thread runs,
// the main thread records commands and hands them over once per frame (EndFrame) without
// waiting; the render thread owns the context and runs them. Commands capture what they need
// by value: the scene may change before they run. GPU objects keep their GL names in cells
// shared with the commands, so a command still finds the name when its owner is gone.
class GpuCommands {
 public:
  using Command = GpuBatch::Command;

  GpuCommands() = default;
  GpuCommands(const GpuCommands&) = delete;
  GpuCommands& operator=(const GpuCommands&) = delete;

  // Drawing state and draws: part of the frame being recorded, or, outside BeginFrame and
  // EndFrame (drawing into textures), kept in order with the commands that make objects.
  void Run(Command command);
  // Makes, fills or changes GPU objects that outlive the frame.
  void Keep(Command command);
  // Deletes GPU objects.
  void Release(Command command);
  // Reads the frame's finished picture (a screenshot): runs after the frame drawn, even when
  // a newer frame replaces the one it was recorded with.
  void Capture(Command command);
  // Shows the frame (swaps buffers): the last command of the frame.
  void Show(Command command);

  // True while a render thread runs the commands: they run later, elsewhere.
  bool Deferred() const { return _thread != nullptr; }
  // True while the render thread has not taken what was handed to it for a while: what is made
  // now would only pile up in memory, so uploads that can wait should.
  bool Stalled() const;

  // Main thread: Run commands between these two make the frame. A frame whose hand-over had to
  // wait (the render thread held the lock) is dropped when the next one begins.
  void BeginFrame();
  void EndFrame();

  // Used by the render thread as it starts and stops.
  void Attach(RenderThread* thread);
  void Detach();

 private:
  void Hand();
  // Outside a frame commands go with what is kept.
  void AddKept(Command command);

  RenderThread* _thread = nullptr;
  GpuBatch _batch;
  bool _inFrame = false;
};

}  // namespace Stonemere
