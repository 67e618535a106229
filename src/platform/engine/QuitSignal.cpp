/*
 * Records SIGTERM and SIGINT in one flag, which stays set until Clear.
 */
#include "platform/engine/QuitSignal.h"

#include <csignal>

namespace Stonemere {

namespace {
volatile std::sig_atomic_t g_received = 0;

void Note(int) { g_received = 1; }
}  // namespace

void QuitSignal::Install() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets interrupted system calls such as read resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::Received() { return g_received != 0; }

void QuitSignal::Clear() { g_received = 0; }

}  // namespace Stonemere
