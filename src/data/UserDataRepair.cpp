/*
 * Lifts the too low numbers of a loaded record to their lowest valid value, field by field, and
 * gathers one message per change for the caller.
 */
#include "data/UserDataRepair.h"

#include <charconv>

namespace Stonemere {

namespace {

std::string NumberText(float value) {
  char text[32];
  // to_chars adds no terminating zero, so the string is built from the start of the buffer to the
  // returned end.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
std::string NumberText(std::int32_t value) { return std::to_string(value); }

// Raises `value` to `lowest` when below it, noting the change under `field`.
template <class T>
void AtLeast(T& value, T lowest, const std::string& field, std::vector<std::string>& changes) {
  if (!(value < lowest)) return;
  // The message is made before the assignment, while value still holds the old number.
  changes.push_back(field + " was " + NumberText(value) + ", set to " + NumberText(lowest));
  value = lowest;
}

}  // namespace

std::vector<std::string> UserDataRepair::Repair(UserData& record) {
  std::vector<std::string> changes;
  AtLeast(record.Gold, 0.0f, "Gold", changes);
  AtLeast(record.Gem, 0.0f, "Gem", changes);
  AtLeast(record.Level, 1, "Level", changes);
  AtLeast(record.Exp, 0, "Exp", changes);
  for (std::size_t i = 0; i < record.ItemDatas.size(); ++i) {
    UserData::ItemData& stock = record.ItemDatas[i];
    AtLeast(stock.Amount, 0, "ItemDatas[" + std::to_string(i) + "] (\"" + stock.Name + "\") Amount", changes);
  }
  return changes;
}

}  // namespace Stonemere
