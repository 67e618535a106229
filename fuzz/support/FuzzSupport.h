#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere::Fuzz {

// Readers log what they reject; thousands of lines a second would only slow the fuzzer down.
inline void QuietLog() {
  static const bool quiet = [] {
    Log::SetEchoToStderr(false);
    return true;
  }();
  (void)quiet;
}

// Splits the input at zero bytes, for readers that take a list of strings.
inline std::vector<std::string> SplitAtZeros(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back().push_back(char(data[i]));
    }
  }
  return parts;
}

// The shipped block types, loaded once; readers that name blocks are checked against them.
inline const BlockTypeList& ContentBlockTypes() {
  static const BlockTypeList types = [] {
    BlockTypeList list;
    std::string error;
    if (!list.LoadFile(std::string(STONEMERE_CONTENT_DIR) + "/blocks.json", error)) __builtin_trap();
    return list;
  }();
  return types;
}

}  // namespace Stonemere::Fuzz
