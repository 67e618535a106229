#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "data/FROM.h"

namespace Stonemere {

class UIManager;

// A screen: one scene object the screen stack shows while it is on top. Screens learn that they
// became the top or stopped being it through OnChangeEnable and OnChangeDisable.
class UIStack : public Component {
 public:
  // Scene-authored: companions shown and hidden together with this screen.
  std::vector<UIStack*> RelatedUI;
  // Scene-authored: where the player is while this screen is on top (shop events' origin).
  FROM TrackingFromUIStack = FROM::NONE;

  // Stores the owner and the registration index; overrides must still store both.
  virtual void Init(UIManager* uiManager, int id);
  virtual void OnChangeEnable() {}
  virtual void OnChangeDisable() {}
  // The screen left the stack for good (popped, or dropped by GoHome), after OnChangeDisable,
  // which it also gets when merely covered.
  virtual void OnRemovedFromStack() {}

  int ID() const { return _id; }
  UIManager* Manager() const { return _uiManager; }
  // On the stack, on top or covered by another screen. In OnChangeDisable, false means the
  // screen is leaving the stack rather than being covered.
  bool OnStack() const;

 protected:
  UIManager* _uiManager = nullptr;
  int _id = -1;
};

}  // namespace Stonemere
