/*
 * Looks up the joystick's own rectangle once, in Awake, for TouchJoystick to move.
 */
#include "input/Joystick.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

void Joystick::Awake() { RectTransform = GetGameObject().GetComponent<Stonemere::RectTransform>(); }

}  // namespace Stonemere
