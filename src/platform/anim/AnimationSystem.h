#pragma once
#include <cstdint>
#include <vector>

namespace Stonemere {

class Animator;

// Every enabled animator; advances them in the engine's animation stage while any exists.
class AnimationSystem {
 public:
  static AnimationSystem& Instance();
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Advance(float dt);

 private:
  std::vector<Animator*> _animators;
  void* _hookedEngine = nullptr;
  std::uint64_t _hookId = 0;
};

}  // namespace Stonemere
