/*
 * Shows an enemy's slider for a while after each hit and keeps it over the anchor. SetHealth only
 * stores the value and restarts the countdown; Update does the showing, hiding and destroying, and
 * LateUpdate the placing. Once the slider is destroyed _slider is null, and later calls leave it
 * alone.
 */
#include "ui/UIEnemyHealthBar.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"

namespace Stonemere {

void UIEnemyHealthBar::Awake() { _slider = GetGameObject().GetComponentInChildren<Slider>(true); }

void UIEnemyHealthBar::Update() {
  _timeUntilBarIsHidden -= Time::DeltaTime();
  if (!_slider) return;
  GameObject& bar = _slider->GetGameObject();
  if (_timeUntilBarIsHidden <= 0.0f) {
    _timeUntilBarIsHidden = 0.0f;
    bar.SetActive(false);
  } else if (!bar.ActiveSelf()) {
    bar.SetActive(true);
  }
  // Any value of 0 ends the bar for good, including a slider still at 0 on the first Update.
  if (_slider->Value() <= 0.0f) {
    GameObject::Destroy(bar);
    _slider = nullptr;
  }
}

// After the frame's movement, so the bar sits where the enemy is drawn.
void UIEnemyHealthBar::LateUpdate() { FollowAnchor(); }

void UIEnemyHealthBar::FollowAnchor() {
  RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
  const Stonemere::Camera* camera = Camera;
  if (!rect || !Anchor || !camera || !Canvas) return;
  const Vector2 screen{Screen::Width(), Screen::Height()};
  const Vector3 point = camera->WorldToScreenPoint(Anchor->Position(), screen);
  // Behind the camera it would show mirrored in front: it leaves the screen instead.
  if (point.z < 0.0f) {
    rect->AnchoredPosition = {-1.0e5f, -1.0e5f};
    return;
  }
  // Screen points count y from the bottom, the canvas from the top: on a 1080-high screen, 800
  // becomes 280.
  rect->AnchoredPosition = Canvas->CanvasToScreen().Inverse().Apply({point.x, screen.y - point.y});
}

void UIEnemyHealthBar::OnDestroy() { _slider = nullptr; }

// Fills the bar without restarting the countdown, so this alone does not show it.
void UIEnemyHealthBar::SetMaxHealth(int maxHealth) {
  if (!_slider) return;
  _slider->Max = float(maxHealth);
  _slider->SetValueWithoutNotify(float(maxHealth));
}

void UIEnemyHealthBar::SetHealth(int health) {
  _timeUntilBarIsHidden = ShownSeconds;
  if (_slider) _slider->SetValueWithoutNotify(float(health));
}

}  // namespace Stonemere
