#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/voxel/BlockType.h"

namespace Stonemere {

// The world's block types, indexed by a voxel's type index. Indices 0 (empty), 1 (reserved)
// and 2 (the cave "hole" marker) exist in every list; content starts at index 3.
class BlockTypeList {
 public:
  static constexpr int FirstContentIndex = 3;

  BlockTypeList();

  // Replaces the list with the types of a blocks file. On error the list is left as it was
  // and `error` names the file and the problem.
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  bool LoadText(std::string_view text, const std::string& fileName, std::string& error);

  // Adds a type (or returns the index of the one already there with that name).
  int Add(BlockType type);

  int Find(std::string_view name) const;
  const BlockType* FindType(std::string_view name) const;
  const BlockType& operator[](int index) const { return _types[std::size_t(index)]; }
  const BlockType& At(int index) const { return _types[std::size_t(index)]; }
  bool IsValid(int index) const { return index >= 0 && index < int(_types.size()); }
  int Count() const { return int(_types.size()); }
  const std::vector<BlockType>& All() const { return _types; }

 private:
  void Reset();
  std::vector<BlockType> _types;
  std::unordered_map<std::string, int> _byName;
};

}  // namespace Stonemere
