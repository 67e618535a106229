#pragma once
#include "enemies/EnemyHealthBarLink.h"
#include "platform/engine/Component.h"

namespace Stonemere {

class Camera;
class Canvas;
class Slider;
class Transform;

// The bar over an enemy's head: shown for 3 s after each hit, then hidden again; once the value
// reaches 0 the slider goes for good. It follows its anchor on the screen.
class UIEnemyHealthBar : public Component, public EnemyHealthBarLink {
 public:
  static constexpr float ShownSeconds = 3.0f;

  Transform* Anchor = nullptr;  // authored: the point over the enemy's head it sits at
  Stonemere::Canvas* Canvas = nullptr;    // authored: the canvas it is drawn on
  Stonemere::Camera* Camera = nullptr;    // authored: the camera the world is seen through

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void SetMaxHealth(int maxHealth) override;
  void SetHealth(int health) override;

  Slider* Bar() const { return _slider; }

 private:
  void FollowAnchor();

  Slider* _slider = nullptr;
  float _timeUntilBarIsHidden = 0.0f;
};

}  // namespace Stonemere
