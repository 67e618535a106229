/*
 * Converts the player record to JSON text and back. Write sends the record through nested
 * WriteValue and WriteMember calls into one JsonWriter, whose error state is checked once at the
 * end. Read goes the other way: Parse builds a simdjson document, then ReadValue, ForEachMember
 * and ReadMember walk it recursively and fill a fresh record. A failure is recorded at the
 * innermost value, and each level it returns through adds its own name or index in front. The
 * caller's text or record is replaced only after the whole conversion has succeeded.
 */
#include "data/UserDataJson.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/JsonNesting.h"

namespace Stonemere {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Adds an enclosing member's name in front of the path. The dot is left out when the path is empty
// or starts with an index, so "[7]" becomes "BitWaiting[7]" while "Id" inside
// "CurrentItemInToolBar" becomes "CurrentItemInToolBar.Id".
void JsonReadError::Prepend(std::string_view member) {
  if (At.empty() || At.front() == '[')
    At = std::string(member) + At;
  else
    At = std::string(member) + "." + At;
}

// Adds an element index in front of the path. A bad eighth cell in the fourth building grows from
// the inside out: "[7]", "BitWaiting[7]", "[3].BitWaiting[7]",
// "AutoBuildingSavings[3].BitWaiting[7]".
void JsonReadError::PrependIndex(std::size_t index) {
  if (At.empty() || At.front() == '[')
    At = "[" + std::to_string(index) + "]" + At;
  else
    At = "[" + std::to_string(index) + "]." + At;
}

namespace {

template <class T>
void WriteArray(JsonWriter& out, const std::vector<T>& items) {
  out.BeginArray();
  for (const T& item : items) UserDataJson::WriteValue(out, item);
  out.EndArray();
}

// Writes one single-valued member. T is deduced as the field's exact type, so a bool, a float and
// an integer each reach their own WriteValue overload without conversion.
template <class T>
void WriteMember(JsonWriter& out, std::string_view name, const T& value) {
  out.Key(name);
  UserDataJson::WriteValue(out, value);
}

// Chosen over the overload above for vectors because it is more specialized. UserDataJson has no
// WriteValue for a vector, so the general form would not compile for one.
template <class T>
void WriteMember(JsonWriter& out, std::string_view name, const std::vector<T>& value) {
  out.Key(name);
  WriteArray(out, value);
}

// A non-template overload wins over the templates on an equal match, so the cell lists go to the
// writer in one call instead of one WriteValue per number.
void WriteMember(JsonWriter& out, std::string_view name, const std::vector<std::int32_t>& value) {
  out.Key(name);
  out.IntArray(value);
}

// Starts a new error at the value itself. It clears the path, so it has to run before any Prepend
// or PrependIndex. It returns false so that callers can fail in a single return statement.
bool Fail(JsonReadError& error, std::string what) {
  error.At.clear();
  error.What = std::move(what);
  return false;
}

// An array member; null reads as empty, and null elements of record arrays are dropped (a
// missing record is rebuilt from the catalogs, a hole would be a crash later).
template <class T>
bool ReadArray(element in, std::vector<T>& items, JsonReadError& error) {
  items.clear();
  if (in.is_null()) return true;
  simdjson::dom::array array;
  // A simdjson get() returns an error code that is nonzero on failure, so a true condition here
  // and in the other readers means the value has the wrong type.
  if (in.get_array().get(array)) return Fail(error, "expected an array or null");
  items.reserve(array.size());
  std::size_t index = 0;
  for (element child : array) {
    // Only record types skip nulls. A null string is left to ReadValue, which reads it as empty,
    // and a null number is an error there.
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
      if (child.is_null()) {
        // Skipped nulls still count, so a reported index is the position in the file and not in
        // the vector. In [null, {"Id": "a"}] the error is at [1].Id although the record would have
        // been items[0].
        ++index;
        continue;
      }
    }
    T& item = items.emplace_back();
    if (!UserDataJson::ReadValue(child, item, error)) {
      error.PrependIndex(index);
      return false;
    }
    ++index;
  }
  return true;
}

// Int arrays carry almost all of a large record; read them without the generic path.
bool ReadIntArray(element in, std::vector<std::int32_t>& items, JsonReadError& error) {
  items.clear();
  if (in.is_null()) return true;
  simdjson::dom::array array;
  if (in.get_array().get(array)) return Fail(error, "expected an array of integers or null");
  items.reserve(array.size());
  std::size_t index = 0;
  for (element child : array) {
    std::int64_t value = 0;
    // get_int64 refuses fractions and numbers written as 3.0. The range test must come before the
    // narrowing below, which would otherwise turn 2147483648 into a negative number.
    if (child.get_int64().get(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      Fail(error, "expected a 32-bit integer");
      error.PrependIndex(index);
      return false;
    }
    items.push_back(std::int32_t(value));
    ++index;
  }
  return true;
}

// Picks the reader from the field's type and puts the member's name on any error. The integer list
// is tested first because it also has emplace_back and would otherwise take the generic path.
// std::string has no emplace_back, so it goes to ReadValue.
template <class T>
bool ReadMember(element value, std::string_view name, T& field, JsonReadError& error) {
  bool ok;
  if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
    ok = ReadIntArray(value, field, error);
  else if constexpr (requires { field.emplace_back(); })
    ok = ReadArray(value, field, error);
  else
    ok = UserDataJson::ReadValue(value, field, error);
  if (!ok) error.Prepend(name);
  return ok;
}

// Null is refused here. The places that accept a null record, ReadArray and the
// CurrentItemInToolBar branch, handle it before they get this far.
bool ReadObject(element in, simdjson::dom::object& object, JsonReadError& error) {
  if (in.get_object().get(object)) return Fail(error, "expected an object");
  return true;
}

// Calls member(name, value) for each member; stops at the first that fails.
template <class F>
bool ForEachMember(element in, JsonReadError& error, F&& member) {
  simdjson::dom::object object;
  if (!ReadObject(in, object, error)) return false;
  for (simdjson::dom::key_value_pair field : object)
    if (!member(field.key, field.value)) return false;
  return true;
}

}  // namespace

// The names written here and in the other WriteValue functions must match those compared in the
// corresponding ReadValue. A name changed on one side only raises no error: the reader ignores it
// as unknown and the field keeps its default.
void UserDataJson::WriteValue(JsonWriter& out, const UserData::ItemData& value) {
  out.BeginObject();
  WriteMember(out, "Id", value.Id);
  WriteMember(out, "Name", value.Name);
  WriteMember(out, "Amount", value.Amount);
  out.EndObject();
}

void UserDataJson::WriteValue(JsonWriter& out, const UserData::ItemInToolBar& value) {
  out.BeginObject();
  WriteMember(out, "IdOne", value.IdOne);
  WriteMember(out, "IdTwo", value.IdTwo);
  WriteMember(out, "IdThree", value.IdThree);
  WriteMember(out, "IdFour", value.IdFour);
  out.EndObject();
}

void UserDataJson::WriteValue(JsonWriter& out, const UserData::Building& value) {
  out.BeginObject();
  WriteMember(out, "Id", value.Id);
  WriteMember(out, "AmountBuildingOwn", value.AmountBuildingOwn);
  WriteMember(out, "AmountFreeRemaining", value.AmountFreeRemaining);
  WriteMember(out, "AmountHadBuilding", value.AmountHadBuilding);
  out.EndObject();
}

void UserDataJson::WriteValue(JsonWriter& out, const UserData::AutoBuildingSaving& value) {
  out.BeginObject();
  WriteMember(out, "x", value.x);
  WriteMember(out, "y", value.y);
  WriteMember(out, "z", value.z);
  WriteMember(out, "IdModelDefinition", value.IdModelDefinition);
  WriteMember(out, "Rotation", value.Rotation);
  WriteMember(out, "Id", value.Id);
  WriteMember(out, "HasCompleteAutoBuilding", value.HasCompleteAutoBuilding);
  WriteMember(out, "HasActiveAutoBuilding", value.HasActiveAutoBuilding);
  WriteMember(out, "BitIndexRemaining", value.BitIndexRemaining);
  WriteMember(out, "BitWaiting", value.BitWaiting);
  out.EndObject();
}

void UserDataJson::WriteValue(JsonWriter& out, const UserData& value) {
  out.BeginObject();
  WriteMember(out, "NameUser", value.NameUser);
  WriteMember(out, "Gold", value.Gold);
  WriteMember(out, "Gem", value.Gem);
  WriteMember(out, "Level", value.Level);
  WriteMember(out, "Exp", value.Exp);
  WriteMember(out, "AmountBlock", value.AmountBlock);
  WriteMember(out, "HasRatingGame", value.HasRatingGame);
  // Written by hand because no overload takes an optional. The member is present even when there
  // is no value, as null, which the reader turns back into an empty optional.
  out.Key("CurrentItemInToolBar");
  if (value.CurrentItemInToolBar)
    WriteValue(out, *value.CurrentItemInToolBar);
  else
    out.Null();
  WriteMember(out, "ItemDatas", value.ItemDatas);
  WriteMember(out, "BuildingUnlocks", value.BuildingUnlocks);
  WriteMember(out, "AutoBuildingSavings", value.AutoBuildingSavings);
  out.EndObject();
}

bool UserDataJson::Write(const UserData& record, std::string& text, std::string& error, bool indented) {
  JsonWriter out(indented);
  std::size_t cells = 0;
  for (const UserData::AutoBuildingSaving& b : record.AutoBuildingSavings)
    cells += b.BitIndexRemaining.size() + b.BitWaiting.size();
  // Estimates the output size to limit regrowth, allowing six characters per cell number. With 15
  // items and unlocks together, 2 placed buildings and 100 cells it is 1024 + 960 + 512 + 600 =
  // 3096.
  out.Reserve(1024 + 64 * (record.ItemDatas.size() + record.BuildingUnlocks.size()) +
              256 * record.AutoBuildingSavings.size() + 6 * cells);
  WriteValue(out, record);
  // The WriteValue calls return nothing, so this is the one place where a value that could not be
  // written is noticed. On failure text keeps its old content.
  if (!out.Ok()) {
    error = out.Error();
    return false;
  }
  text = std::move(out.Text());
  return true;
}

bool UserDataJson::ReadValue(element in, std::int32_t& value, JsonReadError& error) {
  std::int64_t wide = 0;
  if (in.get_int64().get(wide) || wide < std::numeric_limits<std::int32_t>::min() ||
      wide > std::numeric_limits<std::int32_t>::max())
    return Fail(error, "expected a 32-bit integer");
  value = std::int32_t(wide);
  return true;
}

bool UserDataJson::ReadValue(element in, float& value, JsonReadError& error) {
  double wide = 0.0;
  // get_double also accepts integers, so a Gold of 5 reads the same as 5.0.
  if (in.get_double().get(wide)) return Fail(error, "expected a number");
  // Checked before the cast, because converting a double beyond the float range is undefined
  // behavior. The lower bound is the negated max(), since min() for a float is the smallest
  // positive normal value.
  if (wide > std::numeric_limits<float>::max() || wide < -std::numeric_limits<float>::max())
    return Fail(error, "the number is too large for a 32-bit float");
  value = float(wide);
  return true;
}

bool UserDataJson::ReadValue(element in, bool& value, JsonReadError& error) {
  if (in.get_bool().get(value)) return Fail(error, "expected true or false");
  return true;
}

bool UserDataJson::ReadValue(element in, std::string& value, JsonReadError& error) {
  if (in.is_null()) {
    value.clear();
    return true;
  }
  std::string_view text;
  if (in.get_string().get(text)) return Fail(error, "expected a string or null");
  // The view points into the parser's memory, which the next parse reuses, so the characters are
  // copied.
  value.assign(text);
  return true;
}

bool UserDataJson::ReadValue(element in, UserData::ItemData& value, JsonReadError& error) {
  return ForEachMember(in, error, [&](std::string_view name, element member) {
    if (name == "Id") return ReadMember(member, name, value.Id, error);
    if (name == "Name") return ReadMember(member, name, value.Name, error);
    if (name == "Amount") return ReadMember(member, name, value.Amount, error);
    return true;
  });
}

bool UserDataJson::ReadValue(element in, UserData::ItemInToolBar& value, JsonReadError& error) {
  return ForEachMember(in, error, [&](std::string_view name, element member) {
    if (name == "IdOne") return ReadMember(member, name, value.IdOne, error);
    if (name == "IdTwo") return ReadMember(member, name, value.IdTwo, error);
    if (name == "IdThree") return ReadMember(member, name, value.IdThree, error);
    if (name == "IdFour") return ReadMember(member, name, value.IdFour, error);
    return true;
  });
}

bool UserDataJson::ReadValue(element in, UserData::Building& value, JsonReadError& error) {
  return ForEachMember(in, error, [&](std::string_view name, element member) {
    if (name == "Id") return ReadMember(member, name, value.Id, error);
    if (name == "AmountBuildingOwn") return ReadMember(member, name, value.AmountBuildingOwn, error);
    if (name == "AmountFreeRemaining") return ReadMember(member, name, value.AmountFreeRemaining, error);
    if (name == "AmountHadBuilding") return ReadMember(member, name, value.AmountHadBuilding, error);
    return true;
  });
}

bool UserDataJson::ReadValue(element in, UserData::AutoBuildingSaving& value, JsonReadError& error) {
  return ForEachMember(in, error, [&](std::string_view name, element member) {
    if (name == "x") return ReadMember(member, name, value.x, error);
    if (name == "y") return ReadMember(member, name, value.y, error);
    if (name == "z") return ReadMember(member, name, value.z, error);
    if (name == "IdModelDefinition") return ReadMember(member, name, value.IdModelDefinition, error);
    if (name == "Rotation") return ReadMember(member, name, value.Rotation, error);
    if (name == "Id") return ReadMember(member, name, value.Id, error);
    if (name == "HasCompleteAutoBuilding") return ReadMember(member, name, value.HasCompleteAutoBuilding, error);
    if (name == "HasActiveAutoBuilding") return ReadMember(member, name, value.HasActiveAutoBuilding, error);
    if (name == "BitIndexRemaining") return ReadMember(member, name, value.BitIndexRemaining, error);
    if (name == "BitWaiting") return ReadMember(member, name, value.BitWaiting, error);
    return true;
  });
}

// Members may come in any order. If a name appears twice the later one wins, since single values
// are overwritten and lists are cleared before they are filled.
bool UserDataJson::ReadValue(element in, UserData& value, JsonReadError& error) {
  return ForEachMember(in, error, [&](std::string_view name, element member) {
    if (name == "NameUser") return ReadMember(member, name, value.NameUser, error);
    if (name == "Gold") return ReadMember(member, name, value.Gold, error);
    if (name == "Gem") return ReadMember(member, name, value.Gem, error);
    if (name == "Level") return ReadMember(member, name, value.Level, error);
    if (name == "Exp") return ReadMember(member, name, value.Exp, error);
    if (name == "AmountBlock") return ReadMember(member, name, value.AmountBlock, error);
    if (name == "HasRatingGame") return ReadMember(member, name, value.HasRatingGame, error);
    if (name == "CurrentItemInToolBar") {
      if (member.is_null()) {
        value.CurrentItemInToolBar.reset();
        return true;
      }
      // Starts from default values, so {"IdTwo": 5} gives 0, 5, 0, 0 and nothing remains from an
      // earlier member of the same name.
      value.CurrentItemInToolBar.emplace(UserData::ItemInToolBar{});
      return ReadMember(member, name, *value.CurrentItemInToolBar, error);
    }
    if (name == "ItemDatas") return ReadMember(member, name, value.ItemDatas, error);
    if (name == "BuildingUnlocks") return ReadMember(member, name, value.BuildingUnlocks, error);
    if (name == "AutoBuildingSavings") return ReadMember(member, name, value.AutoBuildingSavings, error);
    return true;
  });
}

// The root refers to memory owned by the parser and is valid only until that parser parses again
// or is destroyed. The text itself need not outlive the call, because simdjson copies what it
// keeps.
bool UserDataJson::Parse(simdjson::dom::parser& parser, std::string_view text, element& root, std::string& error) {
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  // The parser keeps the nesting limit itself (its walk of the document is a stack of that
  // depth, not recursion), so a 2 MB record is not scanned a second time for it.
  if (parser.max_depth() != std::size_t(JsonNesting::Limit)) {
    // Runs when the parser's depth limit is not yet the wanted one, so a reused parser normally
    // skips it. The 4096 floor gives a first text of 100 bytes a buffer that later small texts
    // also fit.
    if (const simdjson::error_code code = parser.allocate(std::max<std::size_t>(text.size(), 4096), JsonNesting::Limit)) {
      error = std::string("cannot read: ") + simdjson::error_message(code);
      return false;
    }
  }
  const simdjson::error_code code = parser.parse(text.data(), text.size()).get(root);
  if (code == simdjson::DEPTH_ERROR) {
    error = JsonNesting::TooDeep();
    return false;
  }
  if (code) {
    error = std::string("not valid JSON: ") + simdjson::error_message(code);
    return false;
  }
  return true;
}

bool UserDataJson::Read(std::string_view text, UserData& record, std::string& error) {
  // Keeps its buffers from call to call. A simdjson parser cannot serve two threads at once, so
  // each thread has its own.
  thread_local simdjson::dom::parser parser;
  element root;
  if (!Parse(parser, text, root, error)) return false;
  // Reading into a fresh record leaves the caller's untouched on failure and keeps old values from
  // showing through absent members. On success the whole record is replaced, so its List* members
  // are empty afterwards.
  UserData read;
  JsonReadError readError;
  if (!ReadValue(root, read, readError)) {
    error = readError.Message();
    return false;
  }
  record = std::move(read);
  return true;
}

}  // namespace Stonemere
