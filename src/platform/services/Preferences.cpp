#include "platform/services/Preferences.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/engine/SetAsideName.h"

namespace Stonemere {

namespace {

// The float's shortest text read back as a double, so that 0.01f is written as 0.01 and still
// reads back as exactly the same float.
double ShortestDouble(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double result = 0.0;
  std::from_chars(text, end, result);
  // Rounding the text to a double and that to a float can, rarely, land on a neighbour.
  return float(result) == value ? result : double(value);
}

// One stored value, or nothing when the JSON value is of no type the store keeps.
std::optional<Preferences::Value> ValueOf(const nlohmann::json& json) {
  if (json.is_boolean()) return json.get<bool>();
  if (json.is_string()) return json.get<std::string>();
  if (json.is_number_integer()) {
    if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
      return std::nullopt;
    const std::int64_t n = json.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return int(n);
  }
  if (json.is_number_float()) {
    const double d = json.get<double>();
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
  }
  return std::nullopt;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)), _writer(std::make_unique<SaveWorker>()) {
  AtomicFile::RemoveLeftovers(_file);
  Load();
}

Preferences::~Preferences() {
  Save();
  // The writer finishes what it was handed before its thread ends.
  _writer.reset();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  if (const float* value = std::get_if<float>(&it->second)) return *value;
  // A hand-edited file may well say 1 for a float.
  if (const int* whole = std::get_if<int>(&it->second)) return float(*whole);
  return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : fallback;
}

bool Preferences::GetBool(const std::string& key, bool fallback) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  const bool* value = std::get_if<bool>(&it->second);
  return value ? *value : fallback;
}

void Preferences::Set(const std::string& key, Value value) {
  if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
    // The file could not hold it, and nothing reading the key expects it.
    Log::Warning("Preferences: " + key + ": a float must be finite; it is not stored");
    return;
  }
  auto [it, added] = _values.try_emplace(key, value);
  if (!added) {
    if (it->second == value) return;
    it->second = std::move(value);
  }
  _changed = true;
}

void Preferences::DeleteKey(const std::string& key) {
  if (_values.erase(key) != 0) _changed = true;
}

void Preferences::Save() {
  if (_file.empty() || !_changed || !_writer) return;
  _changed = false;
  _writer->Submit(0, [file = _file, text = ToJson(_values)] {
    std::string error;
    if (!AtomicFile::Write(file, text, error)) Log::Warning("Cannot save the preferences " + file.string() + ": " + error);
  });
}

void Preferences::Flush() {
  if (_writer) _writer->WaitIdle();
}

std::string Preferences::ToJson(const std::map<std::string, Value>& values) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& entry : values) {
    const std::string& key = entry.first;  // a name, not a binding: clang cannot capture those
    std::visit(
        [&json, &key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
            json[key] = ShortestDouble(v);
          else
            json[key] = v;
        },
        entry.second);
  }
  return json.dump(2) + "\n";
}

bool Preferences::FromJson(const std::string& text, const std::string& file, std::map<std::string, Value>& values,
                           std::string& problem) {
  nlohmann::json json;
  try {
    json = JsonFields::Parse(text, file);
  } catch (const JsonFields::Error& e) {
    problem = e.what();
    return false;
  }
  if (!json.is_object()) {
    problem = file + ": must be an object of keys and values";
    return false;
  }
  for (const auto& [key, item] : json.items()) {
    if (const std::optional<Value> value = ValueOf(item))
      values[key] = *value;
    else if (problem.empty())
      problem = file + ": " + key + ": must be a whole number, a number, a text or true or false";
  }
  return problem.empty();
}

void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(_file, ec)) return;
  std::string text, error;
  if (!AtomicFile::Read(_file, text, error)) {
    SetAside(error);
    return;
  }
  std::string problem;
  if (!FromJson(text, _file.string(), _values, problem)) SetAside(problem);
}

void Preferences::SetAside(const std::string& problem) {
  const std::filesystem::path aside = SetAsideName::For(_file, ".damaged");
  std::error_code ec;
  std::filesystem::rename(_file, aside, ec);
  if (ec) {
    Log::Warning(problem + "; it cannot be kept aside (" + ec.message() + "), so it is left as it is and not written");
    _file.clear();  // never overwrite what could not be kept
    return;
  }
  Log::Warning(problem + "; kept as " + aside.filename().string() + ", the defaults are used");
  // What was read of it is written back at the next Save.
  _changed = !_values.empty();
}

}  // namespace Stonemere
