// The command line: every argument the game is started with, split at zero bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  std::vector<std::string> arguments = Fuzz::SplitAtZeros(data, size);
  arguments.insert(arguments.begin(), "stonemere");
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  AppOptions options;
  const auto error = AppOptions::Parse(int(arguments.size()), argv.data(), options);
  // A refusal always says why; an accepted line never leaves a size out of range.
  if (error && error->empty()) __builtin_trap();
  if (!error && (options.Width <= 0 || options.Height <= 0)) __builtin_trap();
  return 0;
}
