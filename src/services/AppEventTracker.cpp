/*
 * Turns calls from the game's screens into typed event records and passes them to
 * Tracker::LogEvent. Each call first asks the tracker controller whether analytics is ready; an
 * event that comes earlier is dropped, not kept for later. A record lives only for the length of
 * its call, and the event name comes from its default value.
 */
#include "services/AppEventTracker.h"

#include "services/Tracker.h"

namespace Stonemere::Analytics {

namespace {
// The pointer is tested first because there may be no controller instance yet; that case counts as
// not ready.
bool Ready() {
  const TrackerController* tracker = TrackerController::Instance();
  return tracker && tracker->AnalyticsIsReady();
}
}  // namespace

// The action is fixed to _level_up, so the caller supplies only the level, which is passed on as
// text without a check that it is a number.
void AppEventTracker::PushLevelDropUser(const std::string& dataLevel) {
  if (!Ready()) return;
  Feature_LEVEL_STATUS record;
  record.action_name = Feature_LEVEL_STATUS::ACTION_NAME::_level_up;
  record.level = dataLevel;
  Tracker::LogEvent(record);
}

void AppEventTracker::PushActionUserInShopBuilding(const std::string& nameBuilding,
                                                   Feature_BUILDING_SYSTEM::TYPE_BUILDING typeBuilding,
                                                   Feature_BUILDING_SYSTEM::ACTION_TYPE actionType,
                                                   Feature_BUILDING_SYSTEM::ACTION_NAME actionName) {
  if (!Ready()) return;
  Feature_BUILDING_SYSTEM record;
  record.name_building = nameBuilding;
  record.type_building = typeBuilding;
  record.action_type = actionType;
  record.action_name = actionName;
  Tracker::LogEvent(record);
}

// The shop's ACTION_TYPE numbers differ from the building one's: _start is 3 here and 1 there.
// Pass the enumerators, not numbers cast from the other type.
void AppEventTracker::PushToggleShopCoin(const std::string& productId, Feature_SHOP::TYPE_SHOP typeShop,
                                         Feature_SHOP::ACTION_TYPE actionType, Feature_SHOP::ACTION_NAME actionName,
                                         Feature_SHOP::FROM from) {
  if (!Ready()) return;
  Feature_SHOP record;
  record.type_shop = typeShop;
  record.action_type = actionType;
  record.action_name = actionName;
  record.from = from;
  record.product_id = productId;
  Tracker::LogEvent(record);
}

// Forwards to PushToggleShopCoin, which makes the readiness check, so both calls log the same
// record for the same arguments.
void AppEventTracker::PushActionUserInShopCoin(const std::string& productId, Feature_SHOP::TYPE_SHOP typeShop,
                                               Feature_SHOP::ACTION_TYPE actionType,
                                               Feature_SHOP::ACTION_NAME actionName, Feature_SHOP::FROM from) {
  PushToggleShopCoin(productId, typeShop, actionType, actionName, from);
}

void AppEventTracker::PushActionPopup(const std::string& popupName, const std::string& buttonName,
                                      Feature_FORCE_POPUP::ACTION_NAME actionName) {
  if (!Ready()) return;
  Feature_FORCE_POPUP record;
  record.pop_up_name = popupName;
  record.action_name = actionName;
  record.button_name = buttonName;
  Tracker::LogEvent(record);
}

// The step order travels as text. Assigning a string makes the optional hold a value, so even an
// empty argument is a present field rather than an absent one.
void AppEventTracker::PushActionTutorial(const std::string& tutorialName, const std::string& stepOrder,
                                         const std::string& stepName, Feature_TUTORIAL::ACTION_NAME actionName) {
  if (!Ready()) return;
  Feature_TUTORIAL record;
  record.action_name = actionName;
  record.tutorial_name = tutorialName;
  record.step_order = stepOrder;
  record.step_name = stepName;
  Tracker::LogEvent(record);
}

}  // namespace Stonemere::Analytics
