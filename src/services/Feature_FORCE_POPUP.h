/*
 * Records which button was used on which popup and what it did, and gives the sender these
 * properties as text. Both names are optional strings and stay absent until set.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// A HUD or dialog button that opens a popup or acts at once.
struct Feature_FORCE_POPUP {
  enum class EVENT_NAME : std::int32_t { force_popup = 0 };
  enum class ACTION_NAME : std::int32_t { NONE = 0, _click_button = 1, _close = 2, _open = 3 };

  EVENT_NAME eventName = EVENT_NAME::force_popup;
  std::optional<std::string> pop_up_name;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  std::optional<std::string> button_name;

  // The action's number is its index in the name list: _close is 2 and gives "_close".
  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"force_popup"})},
            {"pop_up_name", pop_up_name},
            {"action_name",
             MemberText(action_name, std::array<std::string_view, 4>{"NONE", "_click_button", "_close", "_open"})},
            {"button_name", button_name}};
  }
};

}  // namespace Stonemere::Analytics
