#pragma once
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// Key poses of one part of a model, by the part's path below the animated object
// ("" is the animated object itself: its motion is the root motion).
struct AnimationTrack {
  struct Key {
    float Time = 0.0f;  // seconds
    Vector3 Position;
    Vector3 Euler;      // degrees
  };
  std::string Path;
  std::vector<Key> Keys;

  // Pose at time t (clamped to the keys), linearly between keys.
  void Sample(float t, Vector3& position, Quaternion& rotation) const;
};

// A call into the animated object's receivers when playback passes a normalised time.
struct AnimationEventMarker {
  float NormalizedTime = 0.0f;
  std::string Function;
};

struct AnimationClip {
  std::string Name;
  float Length = 1.0f;  // seconds
  bool Loop = true;
  std::vector<AnimationTrack> Tracks;
  std::vector<AnimationEventMarker> Events;
};

}  // namespace Stonemere
