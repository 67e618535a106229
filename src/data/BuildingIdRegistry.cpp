#include "data/BuildingIdRegistry.h"

#include <algorithm>
#include <set>

#include "data/JsonWriter.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

bool BuildingIdRegistry::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    _ids.clear();
    return true;
  }
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), error);
}

bool BuildingIdRegistry::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    const JsonFields ids = root.Object("Ids");
    std::map<std::string, std::int32_t> read;
    std::set<std::int32_t> taken;
    for (const auto& [name, value] : ids.Json().items()) {
      const std::string path = ids.PathOf(name);
      const auto id = ids.As<std::int32_t>(value, path);
      if (id < 0) JsonFields::Fail(fileName, path, "must not be negative");
      if (!taken.insert(id).second) JsonFields::Fail(fileName, path, "repeats the id " + std::to_string(id));
      read[name] = id;
    }
    _ids = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
}

bool BuildingIdRegistry::Save(const std::filesystem::path& file, std::string& error) const {
  JsonWriter json(true);
  json.BeginObject();
  json.Key("Ids");
  json.BeginObject();
  for (const auto& [name, id] : _ids) {
    json.Key(name);
    json.Int(id);
  }
  json.EndObject();
  json.EndObject();
  json.Text() += '\n';
  return AtomicFile::Write(file, json.Text(), error);
}

std::optional<std::int32_t> BuildingIdRegistry::Find(const std::string& name) const {
  const auto found = _ids.find(name);
  if (found == _ids.end()) return std::nullopt;
  return found->second;
}

std::int32_t BuildingIdRegistry::Register(const std::string& name, std::int32_t firstFree) {
  std::int32_t id = firstFree;
  for (const auto& [other, given] : _ids) id = std::max(id, given + 1);
  _ids[name] = id;
  return id;
}

}  // namespace Stonemere
