#pragma once

namespace Stonemere {

class GameObject;
class RectTransform;

// The burst of coin (or gem) icons that flies to a HUD counter when currency is granted: the
// icons are the children of an effect parent; each pops up at a random spot around the parent,
// turned at random, then flies to the counter, straightens and shrinks away. The children start
// a tenth of a second after one another.
class CoinFlyEffect {
 public:
  static constexpr float Spread = 80.0f;
  static constexpr float StepDelay = 0.1f;
  // When the first icon reaches the counter: half a second's pause, then 0.8 s of flight.
  static constexpr float LandingSeconds = 1.3f;

  // Activates `parent` where it stands and plays its children towards `target`; a
  // BalanceCounter on the target or above it counts them in.
  static void Play(GameObject& parent, const RectTransform& target);
};

}  // namespace Stonemere
