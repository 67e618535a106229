/*
 * Lists the analytics events that carry no parameters and pairs each member with its text.
 * Tracker::LogEventML turns a value into its name through MemberText and hands that name to the
 * TrackerController, so the text in the table, not the number, goes out as the event's name.
 */
#pragma once
#include <cstdint>

#include "services/EventRecord.h"

namespace Stonemere::Analytics {

// Events without parameters, sent by their member name (Tracker::LogEventML).
enum class ML_EVENT_TYPE : std::int32_t {
  fs3_force_ad_success_8_s1 = 0,
  fs3_level_up_8_s1 = 1,
  fs3_level_up_11_s1 = 2,
  fs3_force_ad_success_8 = 3,
  fs3_level_up_8 = 4,
  fs3_level_up_11 = 5,
  session_1 = 6,
  session_3 = 7,
  session_5 = 8,
  session_7 = 9,
  session_9 = 10,
  session_11 = 11,
  level_complete_1 = 12,
  level_complete_2 = 13,
  level_complete_3 = 14,
  level_complete_4 = 15,
  level_complete_5 = 16,
  level_complete_6 = 17,
  level_complete_7 = 18,
  level_complete_8 = 19,
  level_complete_9 = 20,
  level_complete_10 = 21,
  fullads_3 = 22,
  fullads_5 = 23,
  fullads_7 = 24,
  fullads_9 = 25,
  fullads_11 = 26,
  rewardads_1 = 27,
  rewardads_3 = 28,
  level_complete_12_s1 = 29,
  level_complete_13_s1 = 30,
  level_complete_14_s1 = 31,
  level_complete_16_d0 = 32,
  level_complete_17_d0 = 33,
  level_complete_18_d0 = 34,
  fullads_4_d0 = 35,
  fullads_5_d0 = 36,
  fullads_6_d0 = 37,
  rewardads_1_d0 = 38,
  rewardads_2_d0 = 39
};

inline std::optional<std::string> MemberText(ML_EVENT_TYPE value) {
  // The texts stand in the order of the values, which run from 0 without gaps: fullads_3 is 22 and
  // its text is at index 22. A new member goes at the end of both lists and the size 40 grows with
  // it; a text too many does not compile, while one too few leaves an empty text at the end.
  static constexpr std::array<std::string_view, 40> names{
    "fs3_force_ad_success_8_s1",
    "fs3_level_up_8_s1",
    "fs3_level_up_11_s1",
    "fs3_force_ad_success_8",
    "fs3_level_up_8",
    "fs3_level_up_11",
    "session_1",
    "session_3",
    "session_5",
    "session_7",
    "session_9",
    "session_11",
    "level_complete_1",
    "level_complete_2",
    "level_complete_3",
    "level_complete_4",
    "level_complete_5",
    "level_complete_6",
    "level_complete_7",
    "level_complete_8",
    "level_complete_9",
    "level_complete_10",
    "fullads_3",
    "fullads_5",
    "fullads_7",
    "fullads_9",
    "fullads_11",
    "rewardads_1",
    "rewardads_3",
    "level_complete_12_s1",
    "level_complete_13_s1",
    "level_complete_14_s1",
    "level_complete_16_d0",
    "level_complete_17_d0",
    "level_complete_18_d0",
    "fullads_4_d0",
    "fullads_5_d0",
    "fullads_6_d0",
    "rewardads_1_d0",
    "rewardads_2_d0"};
  return MemberText(value, names);
}

}  // namespace Stonemere::Analytics
