/*
 * Holds one advert outcome as a position text and three enumerations, and turns them into name and
 * text pairs for sending. An enumeration left unset is sent as the text "NONE", while an unset
 * position stays absent.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// An advert outcome; the adverts fill it themselves and hand it to Tracker::LogEvent.
struct Feature_AD_STATUS {
  enum class EVENT_NAME : std::int32_t { ad_status = 0 };
  enum class STATUS_INTERNET : std::int32_t { NONE = 0, _yes = 1, _no = 2 };
  enum class ACTION_NAME : std::int32_t { NONE = 0, _force_ads = 1, _ads_reward = 2 };
  enum class STATUS_RESULT : std::int32_t { NONE = 0, _fail = 1, _succeed = 2 };

  EVENT_NAME eventName = EVENT_NAME::ad_status;
  std::optional<std::string> status_Ad_position;
  STATUS_INTERNET status_internet = STATUS_INTERNET::NONE;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  STATUS_RESULT status_result = STATUS_RESULT::NONE;

  // Each name list must follow its enumeration's numbers, since MemberText uses the value as an
  // index: STATUS_INTERNET::_no is 2 and picks the third entry, "_no". A value of 3 is past the
  // end and gives an absent field.
  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"ad_status"})},
            {"status_Ad_position", status_Ad_position},
            {"status_internet", MemberText(status_internet, std::array<std::string_view, 3>{"NONE", "_yes", "_no"})},
            {"action_name", MemberText(action_name, std::array<std::string_view, 3>{"NONE", "_force_ads", "_ads_reward"})},
            {"status_result", MemberText(status_result, std::array<std::string_view, 3>{"NONE", "_fail", "_succeed"})}};
  }
};

}  // namespace Stonemere::Analytics
