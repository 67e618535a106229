#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Stonemere::Analytics {

// One property of an event record as the sender walks it: its name and its text, absent for a
// string that was never set or an enumeration value without a member name.
struct EventField {
  std::string_view Name;
  std::optional<std::string> Value;
};
using EventFields = std::vector<EventField>;

// The member name of an enumeration value, which is the text the analytics service receives;
// `names` lists the members in value order.
template <class Enum, std::size_t N>
std::optional<std::string> MemberText(Enum value, const std::array<std::string_view, N>& names) {
  const auto index = static_cast<long long>(value);
  if (index < 0 || index >= static_cast<long long>(N)) return std::nullopt;
  return std::string(names[std::size_t(index)]);
}

}  // namespace Stonemere::Analytics
