/*
 * Scans the raw text in a single loop, without recursion, and stops at the first bracket that
 * opens past the limit.
 */
#include "platform/engine/JsonNesting.h"

namespace Stonemere {

bool JsonNesting::Check(std::string_view text, std::string& problem) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // A character after a backslash never ends the string: in "a\"[" the middle quote is
      // skipped, so the bracket stays uncounted.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Limit) {
        problem = TooDeep();
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

std::string JsonNesting::TooDeep() { return "nests arrays and objects deeper than " + std::to_string(Limit) + " levels"; }

}  // namespace Stonemere
