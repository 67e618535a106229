#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Stonemere {

// Whether a JSON value written with a fraction or an exponent (1e30) can be read as T: for a
// whole-number T the conversion of a number it cannot hold is undefined, so readers refuse it
// instead. Values of any other kind answer true; reading them gives their own type error.
template <class T>
bool JsonNumberFits(const nlohmann::json& value) {
  if constexpr (!std::is_integral_v<T> || std::is_same_v<T, bool>) {
    return true;
  } else {
    if (!value.is_number_float()) return true;
    const double number = value.get<double>();
    // 2^digits is one past the largest value; the fraction is dropped on reading.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if constexpr (std::is_signed_v<T>) return number > -limit - 1.0 && number < limit;
    else return number > -1.0 && number < limit;
  }
}

}  // namespace Stonemere
