#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "ui/UIStack.h"

namespace Stonemere {

class Button;
class DataManager;
class GameObject;

// The request to rate the game: one to five stars, then "rate", which thanks the player and,
// for a good rating, opens the game's page in the store and stops further requests.
class RatingPanel : public UIStack {
 public:
  static constexpr const char* StoreLink = "market://details?id=";
  static constexpr int ClickSound = 0;

  // Scene-authored.
  std::vector<GameObject*> _highlightStars;
  Button* _starOne = nullptr;
  Button* _starTwo = nullptr;
  Button* _starThree = nullptr;
  Button* _starFour = nullptr;
  Button* _starFive = nullptr;
  Button* _ratingGame = nullptr;
  Button* _back = nullptr;
  UIStack* _thankRatingPanel = nullptr;

  DataManager* Data = nullptr;  // the record whose HasRatingGame a good rating sets
  Event<int> PlayAudio;

  void Rating(int amountStar);
  void RatingGame();
  std::int32_t AmountStarRating() const { return _amountStarRating; }

  void Awake() override;

 private:
  std::int32_t _amountStarRating = 0;
};

}  // namespace Stonemere
