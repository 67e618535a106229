#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Sequence.h"
#include "platform/voxel/WorldUIBase.h"
#include "data/FROM.h"

namespace Stonemere {

class GameObject;
class Label;
class Slider;
class UIStack;
class VoxelWorld;

// The screen stack of a scene: the registered screens (a screen's id is its position in the
// registration list, 0 is the home screen) and the stack of open ones, of which only the top and
// its companions are shown. It is also the world's interface layer: the loading panel, the
// cursor, and the frames-per-second counter.
class UIManager : public WorldUIBase {
 public:
  VoxelWorld* Environment = nullptr;  // the scene builder links the world

  // Scene-authored.
  Label* _fpsText = nullptr;
  std::vector<UIStack*> _prefabUIStack;
  float _fpsUpdateInterval = 0.5f;

  void InitUI() override;
  void PushUIToStack(int id);
  // Pushes `screen` when called, by the id it has then: how code below the interface (the data
  // manager, the input controllers) opens a screen it does not know. Empty without a screen.
  std::function<void()> PushLink(const UIStack* screen);
  UIStack* PopUIToStack();
  void GoBack() { PopUIToStack(); }
  void GoHome();
  // Checks the id against the registration list and returns the top (not screen `id`).
  UIStack* PeekUIToStack(int id);
  FROM GetTrackingFromUIStack() const;
  FROM GetTrackingFromUIStackPrevious() const;
  void ToggleInitializationPanel(bool visible, const std::string& text, float progress) override;
  void EnableCursor(bool state) override;
  void CheckReferences();

  void LateUpdate() override;

  // For screens and tests: the open screens, bottom first.
  const std::vector<UIStack*>& Stack() const { return _uiStack; }
  UIStack* Top() const { return _uiStack.empty() ? nullptr : _uiStack.back(); }

 protected:
  // Registers every screen of the list with its position as id.
  void RegisterScreens();
  Sequence ShowHomeAfterStart();

 private:
  // Screens that push another while being closed by GoHome are followed this far.
  static constexpr int MaxChainedRemovals = 16;
  bool IsRegistered(int id) const { return id >= 0 && id < int(_prefabUIStack.size()); }
  static void Hide(UIStack& screen);
  static void Show(UIStack& screen);
  bool WorldHasInput();
  void CountFrame();

  std::vector<UIStack*> _uiStack;
  float _fpsAccum = 0.0f;
  int _fpsFrames = 0;
  float _fpsTimeleft = 0.0f;
  GameObject* _initPanel = nullptr;
  Slider* _initProgress = nullptr;
  Label* _initText = nullptr;
};

}  // namespace Stonemere
