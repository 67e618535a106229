/*
 * Runs GL commands at once, or sorts them into a batch for the render thread when one is attached.
 * EndFrame tries to hand the batch over, and one that is not taken stays here and collects further
 * commands. The order within a batch is what matters: kept commands, frame, captures, show,
 * deletions. KeepFrame and Append preserve it when batches are joined.
 */
#include "platform/render/GpuCommands.h"

#include <utility>

#include "platform/render/RenderThread.h"

namespace Stonemere {

namespace {
void MoveAll(std::vector<GpuBatch::Command>& to, std::vector<GpuBatch::Command>& from) {
  if (to.empty()) to = std::move(from);
  else for (GpuBatch::Command& c : from) to.push_back(std::move(c));
  from.clear();
}
}  // namespace

// With A kept and frame F waiting, a newer batch that only keeps B becomes A, F, B. One that keeps
// B and has frame G becomes A, B, G, and F is returned.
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

// Moves the parts in the order RunAll would run them. Released stays where it is, so deletions
// still come last.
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

// A frame whose hand-over missed comes first: it was recorded before these commands.
void GpuCommands::AddKept(Command command) {
  if (_batch.HasFrame) _batch.KeepFrame();
  _batch.Kept.push_back(std::move(command));
}

void GpuCommands::Run(Command command) {
  if (!_thread) command();
  else if (_inFrame) _batch.Frame.push_back(std::move(command));
  else AddKept(std::move(command));
}

// Inside a frame this goes ahead of the frame's Run commands, even those recorded earlier, so an
// object made midway through is ready for all its draws.
void GpuCommands::Keep(Command command) {
  if (!_thread) command();
  else if (_inFrame) _batch.Kept.push_back(std::move(command));
  else AddKept(std::move(command));
}

void GpuCommands::Release(Command command) {
  if (!_thread) command();
  else _batch.Released.push_back(std::move(command));
}

void GpuCommands::Capture(Command command) {
  if (!_thread) command();
  else _batch.Captures.push_back(std::move(command));
}

void GpuCommands::Show(Command command) {
  if (!_thread) command();
  else _batch.Show = std::move(command);
}

bool GpuCommands::Stalled() const { return _thread && _thread->HandsWaiting() >= RenderThread::StalledAfterHands; }

void GpuCommands::BeginFrame() {
  // A frame that could not be handed over is stale now; what it made, read or deleted still goes.
  _batch.Frame.clear();
  _batch.Show = nullptr;
  _batch.HasFrame = false;
  _inFrame = true;
}

void GpuCommands::EndFrame() {
  _inFrame = false;
  // Set even when nothing was drawn, because Append goes by this flag to decide whether the older
  // frame is replaced.
  _batch.HasFrame = true;
  Hand();
}

void GpuCommands::Hand() {
  if (_thread && !_batch.Empty()) _thread->TryHand(_batch);
}

void GpuCommands::Attach(RenderThread* thread) {
  // Without a thread EndFrame still sets HasFrame, so the flag has to be reset before recording
  // starts.
  _batch.Clear();
  _inFrame = false;
  _thread = thread;
}

void GpuCommands::Detach() {
  // Uses Hand rather than TryHand, since no later frame will offer the remaining commands again.
  // After this, commands run directly on the calling thread.
  if (_thread && !_batch.Empty()) _thread->Hand(_batch);
  _thread = nullptr;
}

}  // namespace Stonemere
