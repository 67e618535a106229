/*
 * Carries a level change as an action and the level's text, and lists them for the sender.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// The level-up event; its fields are sent in this order.
struct Feature_LEVEL_STATUS {
  enum class EVENT_NAME : std::int32_t { level_status = 0 };
  enum class ACTION_NAME : std::int32_t { NONE = 0, _level_up = 1 };

  EVENT_NAME eventName = EVENT_NAME::level_status;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  std::optional<std::string> level;

  // The level stays absent until set, whereas an unset action is sent as "NONE"; _level_up is 1
  // and picks the second name.
  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"level_status"})},
            {"action_name", MemberText(action_name, std::array<std::string_view, 2>{"NONE", "_level_up"})},
            {"level", level}};
  }
};

}  // namespace Stonemere::Analytics
