#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"

namespace Stonemere {

// A value processor of a binding or an action, written "Name" or "Name(param=value,...)":
// "ScaleVector2(x,y)", "Scale(factor)", "InvertVector2(invertX,invertY)", "Invert",
// "NormalizeVector2". Parameters not given keep their defaults (factors 1, inversion on).
class InputProcessor {
 public:
  // Parses one processor; false with `error` filled when the text names none we know.
  static bool Parse(std::string_view text, InputProcessor& out, std::string& error);

  const std::string& Name() const { return _name; }
  float Parameter(const std::string& name, float fallback) const;
  Vector2 Apply(Vector2 value) const;

 private:
  std::string _name;
  std::map<std::string, float> _parameters;
};

}  // namespace Stonemere
