/*
 * Finds the first key at or after the asked time and blends towards it from the key before.
 */
#include "platform/anim/AnimationClip.h"

namespace Stonemere {

void AnimationTrack::Sample(float t, Vector3& position, Quaternion& rotation) const {
  // The outputs stay as passed in, so Animator::Pose keeps the part's own pose.
  if (Keys.empty()) return;
  if (t <= Keys.front().Time || Keys.size() == 1) {
    position = Keys.front().Position;
    rotation = Quaternion::Euler(Keys.front().Euler);
    return;
  }
  for (std::size_t i = 1; i < Keys.size(); ++i) {
    const Key& a = Keys[i - 1];
    const Key& b = Keys[i];
    if (t > b.Time) continue;
    const float span = b.Time - a.Time;
    // Keys at 1 s and 3 s sampled at 1.5 s give 0.25.
    const float f = span > 0.0f ? (t - a.Time) / span : 1.0f;
    position = Vector3::LerpUnclamped(a.Position, b.Position, f);
    rotation = Quaternion::Slerp(Quaternion::Euler(a.Euler), Quaternion::Euler(b.Euler), f);
    return;
  }
  position = Keys.back().Position;
  rotation = Quaternion::Euler(Keys.back().Euler);
}

}  // namespace Stonemere
