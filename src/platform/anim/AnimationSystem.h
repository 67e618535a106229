#pragma once
#include <cstdint>
#include <vector>

namespace Stonemere {

class Animator;
class Engine;

// Every enabled animator; advances them in the engine's animation stage while any exists.
class AnimationSystem {
 public:
  explicit AnimationSystem(Engine& engine) : _engine(engine) {}
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Advance(float dt);

 private:
  std::vector<Animator*> _animators;
  Engine& _engine;
  bool _hooked = false;
  std::uint64_t _hookId = 0;
};

}  // namespace Stonemere
