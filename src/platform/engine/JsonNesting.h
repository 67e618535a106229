#pragma once
#include <string>
#include <string_view>

namespace Stonemere {

// JSON libraries and our readers walk nested values recursively (copies, comparisons, the
// readers' own descent), so a file nested many thousands deep overflows the stack. Every reader
// of a content, settings or save file checks the raw text here first; none of our files comes
// near the limit.
class JsonNesting {
 public:
  static constexpr int Limit = 64;

  // False, with `problem` saying so, when arrays and objects open more than Limit deep. Brackets
  // inside strings do not count. Anything else wrong with the text is left to the parser.
  static bool Check(std::string_view text, std::string& problem);
  // What Check says of a file nested too deep, for parsers that keep the limit themselves.
  static std::string TooDeep();
};

}  // namespace Stonemere
