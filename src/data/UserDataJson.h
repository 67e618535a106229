#pragma once
#include <simdjson.h>

#include <string>
#include <string_view>

#include "data/JsonWriter.h"
#include "data/UserData.h"

namespace Stonemere {

// Where a read failed and why, e.g. "AutoBuildingSavings[3].BitWaiting[7]: expected a 32-bit integer".
struct JsonReadError {
  std::string At;
  std::string What;
  void Prepend(std::string_view member);
  void PrependIndex(std::size_t index);
  std::string Message() const { return At.empty() ? What : At + ": " + What; }
};

// The JSON text of the player record and its nested records, as the save file holds it:
// members named as the fields, in declaration order; the List* working copies are never
// written. Reading matches members by name, ignores unknown ones, leaves absent ones at their
// defaults and takes null for any record, array or string.
class UserDataJson {
 public:
  // False (with the reason) when the record holds a value JSON cannot store.
  static bool Write(const UserData& record, std::string& text, std::string& error, bool indented = false);
  // False (with the member and the problem) when the text is not a record of this shape.
  static bool Read(std::string_view text, UserData& record, std::string& error);

  // One value of each kind the record is made of; also used by JsonHelper's array wrapper.
  static void WriteValue(JsonWriter& out, const UserData& value);
  static void WriteValue(JsonWriter& out, const UserData::ItemData& value);
  static void WriteValue(JsonWriter& out, const UserData::ItemInToolBar& value);
  static void WriteValue(JsonWriter& out, const UserData::Building& value);
  static void WriteValue(JsonWriter& out, const UserData::AutoBuildingSaving& value);
  static void WriteValue(JsonWriter& out, std::int32_t value) { out.Int(value); }
  static void WriteValue(JsonWriter& out, float value) { out.Float(value); }
  static void WriteValue(JsonWriter& out, bool value) { out.Bool(value); }
  static void WriteValue(JsonWriter& out, const std::string& value) { out.String(value); }

  static bool ReadValue(simdjson::dom::element in, UserData& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, UserData::ItemData& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, UserData::ItemInToolBar& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, UserData::Building& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, UserData::AutoBuildingSaving& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, std::int32_t& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, float& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, bool& value, JsonReadError& error);
  static bool ReadValue(simdjson::dom::element in, std::string& value, JsonReadError& error);

  // Parses JSON text into a document; the parser keeps the document's memory.
  static bool Parse(simdjson::dom::parser& parser, std::string_view text, simdjson::dom::element& root,
                    std::string& error);
};

// How SaveSystem turns the player record into text and back.
inline bool WriteSaveText(const UserData& record, std::string& text, std::string& error) {
  return UserDataJson::Write(record, text, error);
}
inline bool ReadSaveText(std::string_view text, UserData& record, std::string& error) {
  return UserDataJson::Read(text, record, error);
}

}  // namespace Stonemere
