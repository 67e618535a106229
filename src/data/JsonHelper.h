#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/UserDataJson.h"

namespace Stonemere {

// JSON texts whose top level is an array, carried as {"Items": [...]} in the save file's form.
// T is any value UserDataJson reads and writes (the record types, int32, float, bool, string).
class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> Items;
  };

  // The Items array of {"Items": [...]}; nothing (with the reason) when the text is not of that shape.
  template <class T>
  static std::optional<std::vector<T>> FromJson(std::string_view json, std::string& error) {
    thread_local simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (!UserDataJson::Parse(parser, json, root, error)) return std::nullopt;
    simdjson::dom::object object;
    if (root.get_object().get(object)) {
      error = "expected an object with an \"Items\" array";
      return std::nullopt;
    }
    Wrapper<T> wrapper;
    simdjson::dom::element items;
    if (object["Items"].get(items) || items.is_null()) return wrapper.Items;
    simdjson::dom::array array;
    if (items.get_array().get(array)) {
      error = "Items: expected an array or null";
      return std::nullopt;
    }
    std::size_t index = 0;
    for (simdjson::dom::element child : array) {
      JsonReadError readError;
      if (!UserDataJson::ReadValue(child, wrapper.Items.emplace_back(), readError)) {
        readError.PrependIndex(index);
        readError.Prepend("Items");
        error = readError.Message();
        return std::nullopt;
      }
      ++index;
    }
    return wrapper.Items;
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& array) {
    return ToJson(array, false);
  }

  // Indented when prettyPrint is set, compact otherwise.
  template <class T>
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
    JsonWriter out(prettyPrint);
    out.BeginObject();
    out.Key("Items");
    out.BeginArray();
    for (const T& item : array) UserDataJson::WriteValue(out, item);
    out.EndArray();
    out.EndObject();
    return std::move(out.Text());
  }
};

}  // namespace Stonemere
