#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace Stonemere {

class Scene;

// For looking at enemies (--spawn-enemy): once the world's player walks, places one enemy of a
// kind a few blocks in front of it, once per world scene. Lives in the scene kept across loads.
class EnemyInFront : public Component {
 public:
  std::string Kind;
  float Distance = 7.0f;

  void Update() override;

 private:
  const Scene* _placedIn = nullptr;
};

}  // namespace Stonemere
