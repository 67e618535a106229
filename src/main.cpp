#include <cstdio>

#include "app/AppOptions.h"
#include "app/Application.h"

int main(int argc, char** argv) {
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
