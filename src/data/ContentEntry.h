#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Stonemere {

// Reads the fields of one entry of a content catalog. A missing or mistyped field throws a
// ContentEntry::Error whose text names the file, the entry and the field; the catalog loaders
// catch it at their edge and hand the text back, so nothing escapes them.
class ContentEntry {
 public:
  struct Error {
    std::string Text;
  };

  ContentEntry(const nlohmann::json& entry, std::string where) : _entry(entry), _where(std::move(where)) {}

  std::int32_t Int(const char* field) const;
  std::int32_t Int(const char* field, std::int32_t fallback) const;
  std::string String(const char* field) const;
  std::string String(const char* field, const std::string& fallback) const;
  // The entry's place, e.g. `content/items.json: ItemDatas[3] ("Glass")`.
  const std::string& Where() const { return _where; }
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

  // The array member `arrayName` of a catalog file's top-level object; throws when the text
  // is not JSON or has no such array.
  static const nlohmann::json& CatalogArray(const nlohmann::json& document, const std::string& fileName,
                                            const char* arrayName);
  static nlohmann::json ParseFile(std::string_view text, const std::string& fileName);
  // "file: Array[i]", with the entry's "Name" in quotes when it has one.
  static std::string Describe(const std::string& fileName, const char* arrayName, std::size_t index,
                              const nlohmann::json& entry);

 private:
  const nlohmann::json& Member(const char* field) const;
  const nlohmann::json& _entry;
  std::string _where;
};

}  // namespace Stonemere
