/*
 * Describes one moment in a tutorial by its action, tutorial and step, and lists these as text for
 * the sender. The three strings are independent, so any left unset is absent without affecting the
 * others.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// A tutorial step started, skipped or finished.
struct Feature_TUTORIAL {
  enum class EVENT_NAME : std::int32_t { tutorial = 0 };
  enum class ACTION_NAME : std::int32_t { NONE = 0, _skip = 1, _start = 2, _finish = 3 };

  EVENT_NAME eventName = EVENT_NAME::tutorial;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  std::optional<std::string> tutorial_name;
  std::optional<std::string> step_order;
  std::optional<std::string> step_name;

  // The name list follows the enumeration's numbers, where _skip comes before _start: value 2
  // gives "_start".
  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"tutorial"})},
            {"action_name", MemberText(action_name, std::array<std::string_view, 4>{"NONE", "_skip", "_start", "_finish"})},
            {"tutorial_name", tutorial_name},
            {"step_order", step_order},
            {"step_name", step_name}};
  }
};

}  // namespace Stonemere::Analytics
