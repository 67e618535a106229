#include "data/ContentEntry.h"

#include <limits>

#include "platform/engine/JsonNesting.h"

namespace Stonemere {

void ContentEntry::Fail(std::string_view field, std::string_view problem) const {
  throw Error{_where + ": " + std::string(field) + " " + std::string(problem)};
}

const nlohmann::json& ContentEntry::Member(const char* field) const {
  const auto it = _entry.find(field);
  if (it == _entry.end()) Fail(field, "is missing");
  return *it;
}

std::int32_t ContentEntry::Int(const char* field) const {
  const nlohmann::json& value = Member(field);
  if (!value.is_number_integer()) Fail(field, "must be a whole number");
  const std::int64_t wide = value.get<std::int64_t>();
  if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
    Fail(field, "is out of range");
  return std::int32_t(wide);
}

std::int32_t ContentEntry::Int(const char* field, std::int32_t fallback) const {
  return _entry.contains(field) ? Int(field) : fallback;
}

std::string ContentEntry::String(const char* field) const {
  const nlohmann::json& value = Member(field);
  if (!value.is_string()) Fail(field, "must be a text");
  return value.get<std::string>();
}

std::string ContentEntry::String(const char* field, const std::string& fallback) const {
  return _entry.contains(field) ? String(field) : fallback;
}

nlohmann::json ContentEntry::ParseFile(std::string_view text, const std::string& fileName) {
  if (std::string problem; !JsonNesting::Check(text, problem)) throw Error{fileName + ": " + problem};
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // bad syntax, and numbers out of range
    throw Error{fileName + ": not valid JSON: " + e.what()};
  }
}

const nlohmann::json& ContentEntry::CatalogArray(const nlohmann::json& document, const std::string& fileName,
                                                 const char* arrayName) {
  if (!document.is_object()) throw Error{fileName + ": expected an object with a \"" + arrayName + "\" array"};
  const auto it = document.find(arrayName);
  if (it == document.end() || !it->is_array()) throw Error{fileName + ": has no \"" + arrayName + "\" array"};
  return *it;
}

std::string ContentEntry::Describe(const std::string& fileName, const char* arrayName, std::size_t index,
                                   const nlohmann::json& entry) {
  std::string where = fileName + ": " + arrayName + "[" + std::to_string(index) + "]";
  if (entry.is_object()) {
    const auto name = entry.find("Name");
    if (name != entry.end() && name->is_string()) where += " (\"" + name->get<std::string>() + "\")";
  }
  if (!entry.is_object()) throw Error{where + ": expected an object"};
  return where;
}

}  // namespace Stonemere
