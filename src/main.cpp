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
