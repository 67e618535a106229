#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


namespace Stonemere {

// Writes JSON text in the save file's form: no whitespace (or indented when asked), integers as
// integers, and floats in the shortest text that reads back to the same 32-bit value, always
// with a fractional part (300.0, 0.1, -3.0). Strings are written as UTF-8; bytes that are not
// valid UTF-8 become U+FFFD so that the text always reads back.
class JsonWriter {
 public:
  explicit JsonWriter(bool indented = false) : _indented(indented) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);
  void Int(std::int64_t value);
  void Float(float value);
  void Bool(bool value);
  void String(std::string_view value);
  void Null();
  // A whole array of integers at once; large records are mostly these.
  void IntArray(const std::vector<std::int32_t>& values);

  // False once a value JSON cannot hold (NaN, infinity) was written; Error says which.
  bool Ok() const { return _error.empty(); }
  const std::string& Error() const { return _error; }
  std::string& Text() { return _text; }
  void Reserve(std::size_t bytes) { _text.reserve(bytes); }

  // The float rule on its own: "300.0", "0.1", "1.0e+20".
  static std::string FormatFloat(float value);
  static void AppendFloat(std::string& out, float value);

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();

  struct Level {
    bool HasMembers = false;
  };
  std::string _text;
  std::vector<Level> _levels;
  std::string _lastKey;
  bool _afterKey = false;
  bool _indented;
  std::string _error;
};

}  // namespace Stonemere
