/*
 * Parses a processor's text into a name and numeric parameters, and later applies it to a value by
 * that name. Parse checks the processor name but not the parameter names, so an unknown parameter
 * is stored without effect. Apply looks parameters up with defaults, which is why "Scale" alone
 * leaves a value unchanged.
 */
#include "platform/input/InputProcessor.h"

#include <array>
#include <charconv>

namespace Stonemere {

namespace {
// A name added here also needs a branch in Apply, which otherwise returns the value untouched.
constexpr std::array kKnown = {"ScaleVector2", "Scale", "InvertVector2", "Invert", "NormalizeVector2"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseFloat(std::string_view text, float& out) {
  if (text == "true") return out = 1.0f, true;
  if (text == "false") return out = 0.0f, true;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "2x" fails instead of reading as 2.
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool InputProcessor::Parse(std::string_view text, InputProcessor& out, std::string& error) {
  text = Trim(text);
  std::string_view params;
  if (const auto open = text.find('('); open != std::string_view::npos) {
    if (text.back() != ')') return error = "processor \"" + std::string(text) + "\" has no closing parenthesis", false;
    // In "Scale(factor=2)", `open` is 5 and the size is 15, which leaves the 8 characters
    // "factor=2".
    params = text.substr(open + 1, text.size() - open - 2);
    text = Trim(text.substr(0, open));
  }
  bool known = false;
  for (const char* name : kKnown) known = known || text == name;
  if (!known) return error = "unknown processor \"" + std::string(text) + "\"", false;
  out = InputProcessor();
  out._name = std::string(text);
  // Takes one item per turn. A single trailing comma is accepted, an empty item ahead of a comma
  // fails, and a repeated parameter keeps its last value.
  while (!Trim(params).empty()) {
    const auto comma = params.find(',');
    const std::string_view item = Trim(params.substr(0, comma));
    params = comma == std::string_view::npos ? std::string_view() : params.substr(comma + 1);
    const auto equals = item.find('=');
    float value = 0.0f;
    if (equals == std::string_view::npos || !ParseFloat(Trim(item.substr(equals + 1)), value))
      return error = "processor " + out._name + " has a bad parameter \"" + std::string(item) + "\"", false;
    out._parameters[std::string(Trim(item.substr(0, equals)))] = value;
  }
  return true;
}

float InputProcessor::Parameter(const std::string& name, float fallback) const {
  const auto it = _parameters.find(name);
  return it == _parameters.end() ? fallback : it->second;
}

Vector2 InputProcessor::Apply(Vector2 value) const {
  if (_name == "ScaleVector2") return {value.x * Parameter("x", 1.0f), value.y * Parameter("y", 1.0f)};
  if (_name == "Scale") return value * Parameter("factor", 1.0f);
  // With "invertY=false", (2, 3) becomes (-2, 3).
  if (_name == "InvertVector2")
    return {Parameter("invertX", 1.0f) != 0.0f ? -value.x : value.x, Parameter("invertY", 1.0f) != 0.0f ? -value.y : value.y};
  if (_name == "Invert") return -value;
  if (_name == "NormalizeVector2") return value.Normalized();
  return value;
}

}  // namespace Stonemere
