#include "ui/BalanceCounter.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/TweenManager.h"

namespace Stonemere {

void BalanceCounter::ExpectArrivals(float first, float last) {
  _arrivalFirst = first;
  _arrivalLast = std::max(first, last);
}

// After every Update and click of the frame, so a change made anywhere in it is seen here, and
// before the tweens and the drawing, so the label never shows the new balance ahead of its count.
void BalanceCounter::LateUpdate() {
  if (!Balance || !Text) return;
  const float balance = Balance();
  if (!_seen) {
    _seen = true;
    _target = balance;
    Show(balance);
  } else if (balance != _target) {
    CountTo(balance);
  }
  _arrivalFirst = _arrivalLast = -1.0f;
  // The data manager writes the balance's text when it changes; the count keeps the label.
  if (Text->Text != _shownText) Text->Text = _shownText;
}

void BalanceCounter::CountTo(float balance) {
  _target = balance;
  TweenManager* tweens = TweensOf(*this);
  if (!tweens) {
    Show(balance);
    return;
  }
  tweens->StopTweens(this);
  const bool flying = _arrivalFirst >= 0.0f;
  const float delay = flying ? _arrivalFirst : 0.0f;
  const float seconds = flying ? std::max(_arrivalLast - _arrivalFirst, 0.1f) : CountSeconds;
  tweens->Float(_shown, balance, seconds, [this](float value) { Show(std::round(value)); }, this)
      .SetDelay(delay)
      .SetEase(Ease::Linear)
      .OnComplete([this] { Show(_target); });
}

// Whole numbers on the way; the balance's own text at the end (a fraction included).
void BalanceCounter::Show(float value) {
  _shown = value;
  _shownText = DataManager::BalanceText(value);
  if (Text) Text->Text = _shownText;
}

void BalanceCounter::OnDestroy() {
  if (TweenManager* tweens = TweensOf(*this)) tweens->StopTweens(this);
}

}  // namespace Stonemere
