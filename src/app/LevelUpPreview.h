#pragma once

#include "platform/engine/Component.h"

namespace Stonemere {

// For looking at the level-up popup (--level-up N): once the play screen is up, gives the player
// the experience of N more levels and opens the popup as a finished building does.
class LevelUpPreview : public Component {
 public:
  int Levels = 1;

  void Update() override;

 private:
  bool _done = false;
};

}  // namespace Stonemere
