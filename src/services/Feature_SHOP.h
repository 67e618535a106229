#pragma once
#include <cstdint>

#include "data/FROM.h"
#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// Visits to the coin and gem shop and exchanges made there.
struct Feature_SHOP {
  enum class EVENT_NAME : std::int32_t { shop = 0 };
  enum class TYPE_SHOP : std::int32_t { NONE = 0, _gem = 1, _coin = 2 };
  // Not the order of the building events' ACTION_TYPE: the numbers are what callers pass.
  enum class ACTION_TYPE : std::int32_t { NONE = 0, _end = 1, _action = 2, _start = 3 };
  enum class ACTION_NAME : std::int32_t { NONE = 0, _show_more_offer = 1, _purchase = 2 };
  // The origin every screen carries; shared with the screens.
  using FROM = Stonemere::FROM;

  EVENT_NAME eventName = EVENT_NAME::shop;
  TYPE_SHOP type_shop = TYPE_SHOP::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  ACTION_NAME action_name = ACTION_NAME::NONE;
  FROM from = FROM::NONE;
  std::optional<std::string> product_id;

  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"shop"})},
            {"type_shop", MemberText(type_shop, std::array<std::string_view, 3>{"NONE", "_gem", "_coin"})},
            {"action_type", MemberText(action_type, std::array<std::string_view, 4>{"NONE", "_end", "_action", "_start"})},
            {"action_name",
             MemberText(action_name, std::array<std::string_view, 3>{"NONE", "_show_more_offer", "_purchase"})},
            {"from", MemberText(from, std::array<std::string_view, 5>{"NONE", "_play_screen", "_level_up",
                                                                      "_complete_building", "_building_shop"})},
            {"product_id", product_id}};
  }
};

}  // namespace Stonemere::Analytics
