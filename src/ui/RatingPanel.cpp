/*
 * Remembers the last star pressed and acts on it when the player confirms. A star press only
 * stores the count and redraws the highlights; the rate button pushes the thanks screen, then
 * compares the count with the configured minimum.
 */
#include "ui/RatingPanel.h"

#include "data/DataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Button.h"
#include "services/RemoteConfigControl.h"
#include "ui/UIManager.h"

namespace Stonemere {

void RatingPanel::Awake() {
  Button* stars[] = {_starOne, _starTwo, _starThree, _starFour, _starFive};
  // `amount` is copied into each handler, so the first button reports 1 and the fifth 5.
  for (int i = 0; i < 5; ++i)
    if (stars[i]) stars[i]->OnClick.Add([this, amount = i + 1] { Rating(amount); });
  if (_ratingGame)
    _ratingGame->OnClick.Add([this] {
      PlayAudio.Invoke(ClickSound);
      if (_uiManager && _thankRatingPanel) _uiManager->PushUIToStack(_thankRatingPanel->ID());
      RatingGame();
    });
  if (_back)
    _back->OnClick.Add([this] {
      PlayAudio.Invoke(ClickSound);
      if (_uiManager) _uiManager->GoHome();
    });
}

void RatingPanel::Rating(int amountStar) {
  // Everything goes dark first: going from five stars to two must leave just the first two lit.
  for (GameObject* star : _highlightStars)
    if (star) star->SetActive(false);
  _amountStarRating = amountStar;
  for (int i = 0; i < amountStar && i < int(_highlightStars.size()); ++i)
    if (_highlightStars[std::size_t(i)]) _highlightStars[std::size_t(i)]->SetActive(true);
}

// Fewer stars than a good rating only thank the player: the request may come again.
void RatingPanel::RatingGame() {
  if (_amountStarRating < RemoteConfigControl::minRatingScore) return;
  if (Data) Data->UserData.HasRatingGame = true;
  if (DeviceServices* device = GetScene().GetEngine().Services().Device)
    device->OpenUrl(StoreLink + device->ApplicationIdentifier());
}

}  // namespace Stonemere
