#pragma once
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Label;

// A HUD balance that counts to the player's balance instead of jumping there. The data manager
// changes the balance (and writes its text) at once, so what is saved and what the game reads
// is always the record; only the label shown rolls towards it, and ends on exactly the record's
// text. Coins or gems flying into the counter hold the count until the first lands and spread
// it until the last has.
class BalanceCounter : public Component {
 public:
  // A change nothing flies in for counts over this long, starting at once.
  static constexpr float CountSeconds = 0.5f;

  // Scene-authored.
  Label* Text = nullptr;
  // The balance the counter shows (the data manager's record of it).
  std::function<float()> Balance;

  // Icons flying into the counter land from `first` to `last` seconds from now: the change
  // of this frame counts while they land.
  void ExpectArrivals(float first, float last);
  // The value the label shows now.
  float Shown() const { return _shown; }
  bool Counting() const { return _shown != _target; }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CountTo(float balance);
  void Show(float value);

  bool _seen = false;
  float _target = 0.0f;
  float _shown = 0.0f;
  std::string _shownText;
  float _arrivalFirst = -1.0f;
  float _arrivalLast = -1.0f;
};

}  // namespace Stonemere
