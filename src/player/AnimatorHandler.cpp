/*
 * Routes parameter changes to the animator of the player manager's current camera mode, and sends
 * hit events from the clips back to that manager. Without a manager or an animator for the mode,
 * calls do nothing. A mode switch calls SetHashName for the old mode first, then
 * PlayTargetAnimation for the new one, with _hash carrying the state between them.
 */
#include "player/AnimatorHandler.h"

#include "platform/anim/Animator.h"
#include "player/PlayerManager.h"

namespace Stonemere {

Animator* AnimatorHandler::Of(ModeCamera mode) const {
  return mode == ModeCamera::ThirdPerson ? _animatorThirdPerson : _animatorFirstPerson;
}

Animator* AnimatorHandler::Current() const { return _playerManager ? Of(_playerManager->ModeCamera) : nullptr; }

void AnimatorHandler::SetFloat(const std::string& name, float value) {
  if (Animator* a = Current()) a->SetFloat(name, value);
}

void AnimatorHandler::SetBool(const std::string& name, bool value) {
  if (Animator* a = Current()) a->SetBool(name, value);
}

void AnimatorHandler::SetTrigger(const std::string& name) {
  if (Animator* a = Current()) a->SetTrigger(name);
}

void AnimatorHandler::Hit() { SetTrigger("Hit"); }

void AnimatorHandler::EndHitVoxel() {
  if (_playerManager) _playerManager->DoHit(255);
}

void AnimatorHandler::ResetHit() {
  if (_playerManager) _playerManager->_canHit = true;
}

// Reads layer 0 only. With no animator for the mode, _hash keeps its earlier value.
void AnimatorHandler::SetHashName(ModeCamera mode) {
  if (Animator* a = Of(mode)) _hash = a->GetCurrentAnimatorStateInfo(0).ShortNameHash;
}

void AnimatorHandler::PlayTargetAnimation(ModeCamera mode) {
  if (Animator* a = Of(mode)) a->Play(_hash);
}

// Copies the state straight from the other animator, without touching _hash.
void AnimatorHandler::ChangeModeCamera(ModeCamera mode) {
  Animator* target = Of(mode);
  Animator* other = Of(mode == ModeCamera::FirstPerson ? ModeCamera::ThirdPerson : ModeCamera::FirstPerson);
  if (target && other) target->Play(other->GetCurrentAnimatorStateInfo(0).ShortNameHash, 0);
}

}  // namespace Stonemere
