/*
 * Turns JSON text into typed values and throws problems as an Error that names the file and field
 * path. Parse checks the nesting before parsing, Root wraps the top-level object, and Object and
 * Item step down into members, extending the path as they go. A JsonFields holds only a reference
 * to its JSON, so the parsed document must outlive it.
 */
#include "platform/engine/JsonFields.h"

#include "platform/engine/JsonNesting.h"

namespace Stonemere {

void JsonFields::Fail(const std::string& file, std::string_view path, std::string_view problem) {
  std::string text = file + ": ";
  if (!path.empty()) text += std::string(path) + ": ";
  throw Error(text + std::string(problem));
}

nlohmann::json JsonFields::Parse(std::string_view text, const std::string& file) {
  if (std::string problem; !JsonNesting::Check(text, problem)) Fail(file, {}, problem);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // bad syntax, and numbers out of range
    Fail(file, {}, std::string("not valid JSON (") + e.what() + ")");
  }
}

JsonFields JsonFields::Root(const nlohmann::json& document, const std::string& file) {
  if (!document.is_object()) Fail(file, {}, "expected an object");
  return JsonFields(document, file);
}

std::string JsonFields::PathOf(std::string_view field) const {
  return _path.empty() ? std::string(field) : _path + "." + std::string(field);
}

void JsonFields::Fail(std::string_view field, std::string_view problem) const { Fail(_file, PathOf(field), problem); }

void JsonFields::FailHere(std::string_view problem) const { Fail(_file, _path, problem); }

Color32 JsonFields::Get(const char* field, Color32 fallback) const {
  const auto it = _object.find(field);
  if (it == _object.end()) return fallback;
  const char* shape = "must be [r, g, b(, a)] with whole numbers 0..255";
  if (!it->is_array() || it->size() < 3 || it->size() > 4) Fail(field, shape);
  // Alpha starts at 255, so a list of three numbers gives an opaque colour.
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& v = (*it)[i];
    // The range is tested before narrowing to a byte, so 256 fails instead of becoming 0. 255.0
    // fails as well, since it is stored as a float, although As<int> would accept it.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255) Fail(field, shape);
    c[i] = std::uint8_t(v.get<int>());
  }
  return {c[0], c[1], c[2], c[3]};
}

Color JsonFields::Get(const char* field, Color fallback) const {
  const auto it = _object.find(field);
  if (it == _object.end()) return fallback;
  if (!it->is_array() || it->size() < 3 || it->size() > 4) Fail(field, "must be [r, g, b(, a)] in 0..1");
  const std::string path = PathOf(field);
  const auto& v = *it;
  return {As<float>(v[0], path), As<float>(v[1], path), As<float>(v[2], path), v.size() == 4 ? As<float>(v[3], path) : 1.0f};
}

JsonFields JsonFields::Object(const char* field) const {
  // Static because the returned JsonFields refers to it after this call ends. Reading an absent
  // object therefore gives the fallbacks, while an explicit null is present and fails the type
  // check below.
  static const nlohmann::json empty = nlohmann::json::object();
  const auto it = _object.find(field);
  if (it == _object.end()) return JsonFields(empty, _file, PathOf(field));
  if (!it->is_object()) Fail(field, "must be an object");
  return JsonFields(*it, _file, PathOf(field));
}

const nlohmann::json& JsonFields::Array(const char* field) const {
  static const nlohmann::json empty = nlohmann::json::array();
  const auto it = _object.find(field);
  if (it == _object.end()) return empty;
  if (!it->is_array()) Fail(field, "must be a list");
  return *it;
}

JsonFields JsonFields::Item(const char* field, std::size_t index) const {
  // index must be below Count(field); an absent field counts 0, so no index is valid for it.
  const nlohmann::json& item = Array(field)[index];
  std::string path = PathOf(field) + "[" + std::to_string(index) + "]";
  if (!item.is_object()) Fail(_file, path, "expected an object");
  // The name only decorates the path, so one that is absent or not a string is passed over without
  // failing.
  if (const auto name = item.find("Name"); name != item.end() && name->is_string())
    path += " (\"" + name->get<std::string>() + "\")";
  return JsonFields(item, _file, std::move(path));
}

}  // namespace Stonemere
