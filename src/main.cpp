#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold each time a large block is freed, after which large buffers
  // (the software GL driver's per-frame ones above all) come from the heap and its pages stay
  // resident at their highest peak. A fixed threshold keeps them mapped and given back when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // Freed heap at the top is kept, up to a bound, instead of going back to the system at once:
  // every auto-save copies the player record on the main thread and the save worker frees the
  // copy, and with the heap trimmed in between the next copy faulted in fresh pages (1 to 2 ms of
  // a 2 MB record's frame, against 0.2 ms with the pages kept).
  mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
  Stonemere::AppOptions options;
  if (auto error = Stonemere::AppOptions::Parse(argc, argv, options)) {
    std::fprintf(stderr, "stonemere: %s\n", error->c_str());
    return 2;
  }
  if (options.ShowHelp) {
    std::fputs(Stonemere::AppOptions::HelpText(), stdout);
    return 0;
  }
  Stonemere::Application app(std::move(options));
  return app.Run();
}
