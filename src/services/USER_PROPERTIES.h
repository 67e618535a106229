#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// The user properties the game may set; none is named yet, so no value has a text.
enum class USER_PROPERTIES_TYPE : std::int32_t {};

struct USER_PROPERTIES {
  USER_PROPERTIES_TYPE user_properties{};
  std::optional<std::string> value;

  EventFields Fields() const {
    return {{"user_properties", MemberText(user_properties, std::array<std::string_view, 0>{})}, {"value", value}};
  }
};

}  // namespace Stonemere::Analytics
