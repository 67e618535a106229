#pragma once
#include <string>

#include "services/Feature_BUILDING_SYSTEM.h"
#include "services/Feature_FORCE_POPUP.h"
#include "services/Feature_LEVEL_STATUS.h"
#include "services/Feature_SHOP.h"
#include "services/Feature_TUTORIAL.h"

namespace Stonemere::Analytics {

// One function per kind of event the game's screens send: each fills its record and logs it,
// and does nothing until the analytics senders are ready.
class AppEventTracker {
 public:
  // `dataLevel`: the level left behind, in decimal.
  static void PushLevelDropUser(const std::string& dataLevel);
  static void PushActionUserInShopBuilding(const std::string& nameBuilding, Feature_BUILDING_SYSTEM::TYPE_BUILDING typeBuilding,
                                           Feature_BUILDING_SYSTEM::ACTION_TYPE actionType,
                                           Feature_BUILDING_SYSTEM::ACTION_NAME actionName);
  static void PushToggleShopCoin(const std::string& productId, Feature_SHOP::TYPE_SHOP typeShop,
                                 Feature_SHOP::ACTION_TYPE actionType, Feature_SHOP::ACTION_NAME actionName,
                                 Feature_SHOP::FROM from);
  static void PushActionUserInShopCoin(const std::string& productId, Feature_SHOP::TYPE_SHOP typeShop,
                                       Feature_SHOP::ACTION_TYPE actionType, Feature_SHOP::ACTION_NAME actionName,
                                       Feature_SHOP::FROM from);
  static void PushActionPopup(const std::string& popupName, const std::string& buttonName,
                              Feature_FORCE_POPUP::ACTION_NAME actionName);
  static void PushActionTutorial(const std::string& tutorialName, const std::string& stepOrder,
                                 const std::string& stepName, Feature_TUTORIAL::ACTION_NAME actionName);
};

}  // namespace Stonemere::Analytics
