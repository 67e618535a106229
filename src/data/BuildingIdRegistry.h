#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Stonemere {

// The catalog ids of the player-made buildings (building-ids.json in the data folder), by the
// name of their file in buildings/. Placed buildings and ownership records name a building by
// its catalog position, so an id once given is kept for good: a file that goes keeps its id
// until it returns, and a new file never takes an id given before.
class BuildingIdRegistry {
 public:
  static constexpr const char* FileName = "building-ids.json";

  // A missing file is an empty registry. On error (the file does not read or holds a bad
  // entry) the registry is left as it was and `error` names the file and the entry.
  bool Load(const std::filesystem::path& file, std::string& error);
  bool LoadText(std::string_view text, const std::string& fileName, std::string& error);
  bool Save(const std::filesystem::path& file, std::string& error) const;

  std::optional<std::int32_t> Find(const std::string& name) const;
  // Gives `name` the next id at or above `firstFree` that no entry has had.
  std::int32_t Register(const std::string& name, std::int32_t firstFree);
  const std::map<std::string, std::int32_t>& Ids() const { return _ids; }

 private:
  std::map<std::string, std::int32_t> _ids;
};

}  // namespace Stonemere
