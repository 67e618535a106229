#include "platform/render/GpuCommands.h"

#include <utility>

#include "platform/render/RenderThread.h"

namespace Stonemere {

namespace {
struct Recorder {
  RenderThread* Thread = nullptr;
  GpuBatch Batch;
  bool InFrame = false;
};
Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

void MoveAll(std::vector<GpuBatch::Command>& to, std::vector<GpuBatch::Command>& from) {
  if (to.empty()) to = std::move(from);
  else for (GpuBatch::Command& c : from) to.push_back(std::move(c));
  from.clear();
}
}  // namespace

std::vector<GpuBatch::Command> GpuBatch::Append(GpuBatch&& newer) {
  std::vector<Command> dropped;
  // What a newer batch without a frame makes or changes comes after the waiting frame.
  if (!newer.HasFrame && !newer.Kept.empty()) KeepFrame();
  MoveAll(Kept, newer.Kept);
  if (newer.HasFrame) {
    dropped = std::move(Frame);
    if (Show) dropped.push_back(std::move(Show));
    Frame = std::move(newer.Frame);
    Show = std::move(newer.Show);
    HasFrame = true;
  }
  MoveAll(Captures, newer.Captures);
  MoveAll(Released, newer.Released);
  newer.Clear();
  return dropped;
}

void GpuBatch::KeepFrame() {
  MoveAll(Kept, Frame);
  MoveAll(Kept, Captures);
  if (Show) Kept.push_back(std::move(Show));
  Show = nullptr;
}

void GpuBatch::RunAll() {
  for (Command& c : Kept) c();
  for (Command& c : Frame) c();
  for (Command& c : Captures) c();
  if (Show) Show();
  for (Command& c : Released) c();
}

void GpuBatch::Clear() {
  Kept.clear();
  Frame.clear();
  Captures.clear();
  Show = nullptr;
  Released.clear();
  HasFrame = false;
}

namespace {
// Outside a frame commands go with what is kept. A frame whose hand-over missed comes first:
// it was recorded before them.
void AddKept(Recorder& r, GpuBatch::Command command) {
  if (r.Batch.HasFrame) r.Batch.KeepFrame();
  r.Batch.Kept.push_back(std::move(command));
}
}  // namespace

void GpuCommands::Run(Command command) {
  Recorder& r = TheRecorder();
  if (!r.Thread) command();
  else if (r.InFrame) r.Batch.Frame.push_back(std::move(command));
  else AddKept(r, std::move(command));
}

void GpuCommands::Keep(Command command) {
  Recorder& r = TheRecorder();
  if (!r.Thread) command();
  else if (r.InFrame) r.Batch.Kept.push_back(std::move(command));
  else AddKept(r, std::move(command));
}

void GpuCommands::Release(Command command) {
  Recorder& r = TheRecorder();
  if (!r.Thread) command();
  else r.Batch.Released.push_back(std::move(command));
}

void GpuCommands::Capture(Command command) {
  Recorder& r = TheRecorder();
  if (!r.Thread) command();
  else r.Batch.Captures.push_back(std::move(command));
}

void GpuCommands::Show(Command command) {
  Recorder& r = TheRecorder();
  if (!r.Thread) command();
  else r.Batch.Show = std::move(command);
}

bool GpuCommands::Deferred() { return TheRecorder().Thread != nullptr; }

bool GpuCommands::Stalled() {
  const RenderThread* thread = TheRecorder().Thread;
  return thread && thread->HandsWaiting() >= RenderThread::StalledAfterHands;
}

void GpuCommands::BeginFrame() {
  Recorder& r = TheRecorder();
  // A frame that could not be handed over is stale now; what it made, read or deleted still goes.
  r.Batch.Frame.clear();
  r.Batch.Show = nullptr;
  r.Batch.HasFrame = false;
  r.InFrame = true;
}

void GpuCommands::EndFrame() {
  Recorder& r = TheRecorder();
  r.InFrame = false;
  r.Batch.HasFrame = true;
  Hand();
}

void GpuCommands::Hand() {
  Recorder& r = TheRecorder();
  if (r.Thread && !r.Batch.Empty()) r.Thread->TryHand(r.Batch);
}

void GpuCommands::Attach(RenderThread* thread) {
  Recorder& r = TheRecorder();
  r.Batch.Clear();
  r.InFrame = false;
  r.Thread = thread;
}

void GpuCommands::Detach() {
  Recorder& r = TheRecorder();
  if (r.Thread && !r.Batch.Empty()) r.Thread->Hand(r.Batch);
  r.Thread = nullptr;
}

}  // namespace Stonemere
