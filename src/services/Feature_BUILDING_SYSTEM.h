/*
 * Describes one step in the building shop or in a building's construction, and lists its
 * properties as text for the sender. The enumerations start at NONE, so a property the caller
 * forgets is still sent, as "NONE"; only the building's name can be absent.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// Building-shop tabs and cards, accepted builds and completed buildings.
struct Feature_BUILDING_SYSTEM {
  enum class EVENT_NAME : std::int32_t { building_system = 0 };
  enum class TYPE_BUILDING : std::int32_t { NONE = 0, _amusement = 1, _others = 2, _city = 3, _fame = 4 };
  // These numbers belong to building events alone; the shop events number the same names
  // differently.
  enum class ACTION_TYPE : std::int32_t { NONE = 0, _start = 1, _end = 2, _action = 3 };
  enum class ACTION_NAME : std::int32_t {
    NONE = 0,
    _apply_build = 1,
    _select_type_building = 2,
    _completed = 3,
    _select_building = 4
  };

  EVENT_NAME eventName = EVENT_NAME::building_system;
  std::optional<std::string> name_building;
  TYPE_BUILDING type_building = TYPE_BUILDING::NONE;
  ACTION_TYPE action_type = ACTION_TYPE::NONE;
  ACTION_NAME action_name = ACTION_NAME::NONE;

  // The array sizes are written out by hand. A new enumerator needs its name added at the matching
  // position and the size raised, or its value falls outside the list and the field is sent
  // without text. Today _select_building, 4, is the last of five names.
  EventFields Fields() const {
    return {{"eventName", MemberText(eventName, std::array<std::string_view, 1>{"building_system"})},
            {"name_building", name_building},
            {"type_building", MemberText(type_building, std::array<std::string_view, 5>{
                                                            "NONE", "_amusement", "_others", "_city", "_fame"})},
            {"action_type", MemberText(action_type, std::array<std::string_view, 4>{"NONE", "_start", "_end", "_action"})},
            {"action_name", MemberText(action_name, std::array<std::string_view, 5>{"NONE", "_apply_build",
                                                                                    "_select_type_building",
                                                                                    "_completed", "_select_building"})}};
  }
};

}  // namespace Stonemere::Analytics
