#pragma once

namespace Stonemere {

// SIGTERM and SIGINT ask the game to end like closing its window does: the handler only notes
// the request (all a signal handler may safely do), and the frame loop ends and saves on the
// main thread. A second signal while that save runs changes nothing.
class QuitSignal {
 public:
  static void Install();
  static bool Received();
  // For tests: forget a received signal.
  static void Clear();
};

}  // namespace Stonemere
