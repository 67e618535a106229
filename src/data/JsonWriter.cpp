/*
 * Builds JSON text by appending to one string, with a stack of open levels that decides where
 * commas and line breaks go. Each value passes through BeforeValue, which separates it from its
 * predecessor, and then appends its own text; Key does the same and marks that the next value
 * belongs to it. Calls must come in document order, with each Begin matched by its End and each
 * Key followed by one value. A number JSON cannot hold is noted as an error while the text goes
 * on.
 */
#include "data/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Stonemere {

namespace {
constexpr int IndentWidth = 4;

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this check also keeps the loop below
  // inside the text.
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length: the smallest code that needs that many bytes. The bytes C0 80 decode to 0,
  // which is below 0x80, so this overlong form is refused, as are surrogates and codes past
  // 0x10FFFF.
  static constexpr std::uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  out.push_back('"');
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0) {
        out.append("\xEF\xBF\xBD");  // U+FFFD
        // Only the bad byte is skipped, so the next one is judged afresh: C3 followed by "A" gives
        // U+FFFD and then "A".
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(Hex[c >> 4]);
          out.push_back(Hex[c & 15]);
        } else {
          out.push_back(char(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}
}  // namespace

namespace {
// Readers (ours included) take a number as a double and round it to float. For a couple of
// values the shortest float text rounds the wrong way on that path, so check it and add
// digits until it reads back.
bool ReadsBackAs(std::string_view text, float value) {
  double wide = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), wide);
  return float(wide) == value;
}
}  // namespace

void JsonWriter::AppendFloat(std::string& out, float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // The shortest text is tried first. Only if it fails the read-back test are 9 to 17 significant
  // digits tried in turn, stopping at the first text that passes.
  for (int precision = 9; !ReadsBackAs(std::string_view(buffer, std::size_t(result.ptr - buffer)), value) &&
                          precision <= 17;
       ++precision)
    result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  std::string_view text(buffer, std::size_t(result.ptr - buffer));
  // The fraction must go before the exponent: "1e+20" is split into "1" and "e+20" and becomes
  // "1.0e+20".
  const std::size_t exponent = text.find('e');
  const std::string_view mantissa = text.substr(0, exponent);
  out.append(mantissa);
  if (mantissa.find('.') == std::string_view::npos) out.append(".0");
  if (exponent != std::string_view::npos) out.append(text.substr(exponent));
}

std::string JsonWriter::FormatFloat(float value) {
  std::string text;
  AppendFloat(text, value);
  return text;
}

void JsonWriter::NewLine() {
  _text.push_back('\n');
  _text.append(_levels.size() * IndentWidth, ' ');
}

void JsonWriter::BeforeValue() {
  // A value after its key needs no comma or new line, since Key has already placed those for the
  // pair.
  if (_afterKey) {
    _afterKey = false;
    return;
  }
  if (_levels.empty()) return;
  if (_levels.back().HasMembers) _text.push_back(',');
  _levels.back().HasMembers = true;
  if (_indented) NewLine();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  _text.push_back(bracket);
  _levels.push_back({});
}

void JsonWriter::Close(char bracket) {
  // Read before the level is popped. The pop comes before NewLine so that the closing bracket
  // lines up with the parent, and an empty container stays "{}" or "[]" even when indented.
  const bool hadMembers = !_levels.empty() && _levels.back().HasMembers;
  if (!_levels.empty()) _levels.pop_back();
  if (_indented && hadMembers) NewLine();
  _text.push_back(bracket);
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  AppendEscaped(_text, name);
  _text.push_back(':');
  if (_indented) _text.push_back(' ');
  _afterKey = true;
  _lastKey.assign(name);
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  _text.append(buffer, std::size_t(result.ptr - buffer));
}

void JsonWriter::IntArray(const std::vector<std::int32_t>& values) {
  if (_indented) {
    BeginArray();
    for (const std::int32_t value : values) Int(value);
    EndArray();
    return;
  }
  // The compact form counts as one value, so BeforeValue runs once and the commas are written
  // here.
  BeforeValue();
  constexpr std::size_t Widest = 12;  // "-2147483648,"
  const std::size_t start = _text.size();
  // Room for the widest case is made first and the surplus cut off afterwards. For {1, 2} that is
  // 2 + 24 characters, of which "[1,2]" uses 5.
  _text.resize(start + 2 + Widest * values.size());
  char* out = _text.data() + start;
  char* const end = _text.data() + _text.size();
  *out++ = '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) *out++ = ',';
    out = std::to_chars(out, end, values[i]).ptr;
  }
  *out++ = ']';
  _text.resize(std::size_t(out - _text.data()));
}

void JsonWriter::Float(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    // Only the first bad number is reported. The null written in its place keeps the text well
    // formed, so the caller has to ask Ok() to learn of the loss.
    if (Ok()) _error = "the member " + _lastKey + " holds a number JSON cannot store (" + std::to_string(value) + ")";
    _text.append("null");
    return;
  }
  AppendFloat(_text, value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  _text.append(value ? "true" : "false");
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendEscaped(_text, value);
}

void JsonWriter::Null() {
  BeforeValue();
  _text.append("null");
}

}  // namespace Stonemere
