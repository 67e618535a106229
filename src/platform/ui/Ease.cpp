/*
 * Maps a tween's progress, clamped to 0 to 1, onto its timing curve.
 */
#include "platform/ui/Ease.h"

namespace Stonemere {

float Evaluate(Ease ease, float t) {
  constexpr float overshoot = 1.70158f;
  constexpr float c3 = overshoot + 1.0f;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return t * (2.0f - t);
    // At t = 0.5 this is 0.338 - 0.425, about -0.088, below the start.
    case Ease::InBack: return c3 * t * t * t - overshoot * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + overshoot * u * u;
    }
  }
  return t;
}

}  // namespace Stonemere
