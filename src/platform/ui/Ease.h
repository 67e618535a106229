#pragma once

namespace Stonemere {

// Timing curves for tweens. OutQuad is the default: quick start, gentle stop. The back curves
// overshoot: InBack pulls back before it goes, OutBack passes the target and settles.
enum class Ease { Linear, OutQuad, InBack, OutBack };

float Evaluate(Ease ease, float t);

}  // namespace Stonemere
