#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"

namespace Stonemere {

// Reads the fields of one object of a content or settings file. Every problem throws a
// JsonFields::Error whose text reads "<file>: <field path>: <problem>" (or "<file>: <problem>"
// for the file as a whole); a loader catches it at its edge and hands the text back, so nothing
// escapes it. Field paths join with dots and index arrays: `Biomes[2] ("Desert").Ores[0].Depth`.
class JsonFields {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The text parsed after the nesting check; text that is not JSON throws, naming the file.
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  // The top level of a parsed file, which must be an object.
  static JsonFields Root(const nlohmann::json& document, const std::string& file);
  [[noreturn]] static void Fail(const std::string& file, std::string_view path, std::string_view problem);

  JsonFields(const nlohmann::json& object, std::string file, std::string path = {})
      : _object(object), _file(std::move(file)), _path(std::move(path)) {}

  const nlohmann::json& Json() const { return _object; }
  const std::string& File() const { return _file; }
  const std::string& Path() const { return _path; }
  std::string PathOf(std::string_view field) const;
  // A problem of `field` of this object, or of the object itself.
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
  [[noreturn]] void FailHere(std::string_view problem) const;

  bool Has(const char* field) const { return _object.contains(field); }
  // An optional field: the fallback when absent. A wrong type, a fraction where a whole number
  // belongs, or a number T cannot hold fails instead of being converted.
  template <class T>
  T Get(const char* field, T fallback) const;
  // As Get, and the value must lie in lo..hi.
  template <class T>
  T Get(const char* field, T fallback, T lo, T hi) const;
  template <class T>
  T Need(const char* field) const;
  // An optional [min, max] pair; the two keep their values when absent.
  template <class T>
  void Range(const char* field, T& lo, T& hi) const;
  // [r, g, b(, a)] with whole numbers 0..255, or numbers 0..1.
  Color32 Get(const char* field, Color32 fallback) const;
  Color Get(const char* field, Color fallback) const;

  // An optional member object (empty when absent).
  JsonFields Object(const char* field) const;
  // An optional member array (empty when absent).
  const nlohmann::json& Array(const char* field) const;
  // Element `index` of the member array `field`, which must be an object; its path carries the
  // element's "Name" when it has one.
  JsonFields Item(const char* field, std::size_t index) const;
  std::size_t Count(const char* field) const { return Array(field).size(); }

  // The value itself read as T, `path` naming it in a failure.
  template <class T>
  T As(const nlohmann::json& value, std::string_view path) const;

 private:
  template <class T>
  static bool Fits(const nlohmann::json& value);

  const nlohmann::json& _object;
  std::string _file;
  std::string _path;
};

template <class T>
bool JsonFields::Fits(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max());
  if (value.is_number_integer()) {
    const std::int64_t n = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
    else return n >= 0 && std::uint64_t(n) <= std::uint64_t(std::numeric_limits<T>::max());
  }
  // 2^digits is one past the largest value.
  const double number = value.get<double>();
  const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
  if constexpr (std::is_signed_v<T>) return number >= -limit && number < limit;
  else return number >= 0.0 && number < limit;
}

template <class T>
T JsonFields::As(const nlohmann::json& value, std::string_view path) const {
  auto fail = [&](std::string_view problem) { Fail(_file, path, problem); };
  if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) fail("must be true or false");
    return value.get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) fail("must be a text");
    return value.get<std::string>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!value.is_number() || (value.is_number_float() && std::trunc(value.get<double>()) != value.get<double>()))
      fail("must be a whole number");
    if (!Fits<T>(value)) fail("is out of range");
    return value.get<T>();
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (!value.is_number()) fail("must be a number");
    // A float cannot hold 1e300; converting it would be undefined.
    if (std::abs(value.get<double>()) > double(std::numeric_limits<T>::max())) fail("is out of range");
    return value.get<T>();
  }
}

template <class T>
T JsonFields::Get(const char* field, T fallback) const {
  const auto it = _object.find(field);
  return it == _object.end() ? fallback : As<T>(*it, PathOf(field));
}

template <class T>
T JsonFields::Get(const char* field, T fallback, T lo, T hi) const {
  const T value = Get<T>(field, fallback);
  if (value < lo || value > hi) {
    Fail(field, "must be " + nlohmann::json(lo).dump() + ".." + nlohmann::json(hi).dump());
  }
  return value;
}

template <class T>
T JsonFields::Need(const char* field) const {
  const auto it = _object.find(field);
  if (it == _object.end()) Fail(field, "is missing");
  return As<T>(*it, PathOf(field));
}

template <class T>
void JsonFields::Range(const char* field, T& lo, T& hi) const {
  const auto it = _object.find(field);
  if (it == _object.end()) return;
  if (!it->is_array() || it->size() != 2) Fail(field, "must be [min, max]");
  const std::string path = PathOf(field);
  const T min = As<T>((*it)[0], path), max = As<T>((*it)[1], path);
  if (max < min) Fail(field, "has its max below its min");
  lo = min;
  hi = max;
}

}  // namespace Stonemere
