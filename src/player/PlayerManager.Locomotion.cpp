// The player's movement: contact sorting, ground snapping, steps and climbing, steering,
// jumping, flying, swimming and custom gravity.
#include <cmath>

#include "input/InputControllerBase.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/AnimatorHandler.h"
#include "player/CustomGravity.h"
#include "player/PlayerManager.h"

namespace Stonemere {

// Removes the part of direction that runs along normal and rescales the rest to length one, so
// only the heading survives, not the strength. normal must have length one: (1, 1, 0) on a floor
// with normal (0, 1, 0) gives (1, 0, 0).
Vector3 PlayerManager::ProjectDirectionOnPlane(Vector3 direction, Vector3 normal) {
  return (direction - normal * Vector3::Dot(direction, normal)).Normalized();
}

// Signed angle in degrees, with the sign taken from other.z. origin must already have length one,
// since only other is normalised here. Against (1, 0, 0), an input of (0, 0, 1) gives 90 and (0,
// 0, -1) gives -90.
float PlayerManager::GetAngle(Vector3 origin, Vector3 other) {
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns NaN;
  // the clamp prevents that.
  const float d = Mathf::Clamp(Vector3::Dot(origin, other.Normalized()), -1.0f, 1.0f);
  const float angle = std::acos(d) * 57.29578f;
  return other.z < 0.0f ? -angle : angle;
}

void PlayerManager::ReadInput() {
  InputControllerBase* input = Input();
  if (!input || !input->enabled()) return;
  _inputDirection = {input->MoveInputAxis.x, 0.0f, input->MoveInputAxis.y};
  // Shrinks only what is longer than one: a diagonal (1, 1) becomes about (0.71, 0.71), so it is
  // no faster than straight ahead, while a half-pushed stick of 0.5 keeps its value.
  if (_inputDirection.SqrMagnitude() > 1.0f) _inputDirection = _inputDirection.Normalized();
  const Vector3 velocity = _rigidbody ? _rigidbody->Velocity : Vector3{};
  if (_animatorHandler) {
    _animatorHandler->SetFloat("Speed", std::fmin(Vector3{velocity.x, 0.0f, velocity.z}.Magnitude(), 1.0f));
    _animatorHandler->SetBool("IsSwim", IsInWater);
  }
  // The threshold is on the squared speed, so moving starts at about 0.32 units per second.
  // Vertical speed counts too: a falling player is moving.
  IsMoving = velocity.SqrMagnitude() > 0.1f;
  if (IsMoving)
    CheckSoundOnlandStatus();
  else if (m_AudioSource)
    m_AudioSource->Stop();
  IsPressingMoveKeys = input->anyAxisButtonPressed;
  IsRunning = IsPressingMoveKeys && input->GetButton("LeftShift") && IsMoving;
  // Toggled before the vertical wish is read, so the keys already act in the frame that starts
  // flight. With both keys held, up wins.
  if (input->ToggleFly) ToggleFly();
  if (_isFlying) _desiresFly = input->FlyUpward ? 1.0f : (input->FlyDown ? -1.0f : 0.0f);
  IsThrusting = ManageThrust && input->GetButton("Thrust");
}

void PlayerManager::ToggleFly() {
  _isFlying = !_isFlying;
  if (InputControllerBase* input = Input()) input->HandleFly(_isFlying);
}

// Builds the two unit axes that AdjustVelocity steers along outside climbing. In third person the
// camera's pitch is flattened first; in both modes the projection takes out whatever still points
// along _upAxis.
void PlayerManager::UpdateAxis() {
  if (!_camera) return;
  Vector3 right = _camera->GetTransform().Right();
  Vector3 forward = _camera->GetTransform().Forward();
  if (ModeCamera == Stonemere::ModeCamera::ThirdPerson) right.y = forward.y = 0.0f;
  _rightAxis = ProjectDirectionOnPlane(right, _upAxis);
  _forwardAxis = ProjectDirectionOnPlane(forward, _upAxis);
}

// Sorts contacts by how far their normal leans towards _upAxis. Counts and summed normals pile up
// over several calls until ClearState; UpdateState turns them into one contact normal. The raw
// points are kept as well, because FindStep needs their positions and colliders.
void PlayerManager::EvaluateCollision(const Collision& collision) {
  allContactPoints.insert(allContactPoints.end(), collision.Contacts.begin(), collision.Contacts.end());
  for (const ContactPoint& contact : collision.Contacts) {
    const Vector3 normal = contact.Normal;
    const float d = Vector3::Dot(normal, _upAxis);
    if (d >= _minGroundDotProduct) {
      _groundContactCount += 1;
      _contactNormal += normal;
      // Ground ends the sorting here, so a floor contact is not counted as steep or climbable too.
      continue;
    }
    // Slightly below zero, so that an upright wall whose normal dips a little through rounding
    // still counts as steep.
    if (d > -0.01f) {
      _steepContactCount += 1;
      _steepNormal += normal;
    }
    // _desiresClimbing comes from the previous locomotion step, whose FindStep decided it. The
    // same contact may count as both steep and climbable.
    if (_desiresClimbing && d >= _minClimbDotProduct) {
      _climbContactCount += 1;
      _climbNormal += normal;
    }
  }
}

// One physics step of movement. The order matters: UpdateState loads the body's velocity and
// settles the contact normal, the step search uses the collected contacts, steering and jumping
// change _velocity, gravity comes last, and only then is the result written back and the contact
// state cleared.
void PlayerManager::HandleFixedUpdateForLocomotion() {
  if (!_rigidbody) return;
  const float dt = Time::FixedDeltaTime();
  Vector3 gravity = CustomGravity::GetGravity(_rigidbody->Position(), _upAxis);
  if (_isFlying) gravity = {};
  const float s = GetTransform().Position().y + _submergenceOffset - _positionWaterSurface;
  // Inside the range the value falls linearly with height above the surface: 0.5 above it with a
  // range of 2 gives 1 - 0.25 = 0.75. Drag, buoyancy and swim steering scale with it.
  _submergence = s > 0.0f && s < _submergenceRange ? 1.0f - s / _submergenceRange : 1.0f;
  // Must come before the drag, since it overwrites _velocity with the body's own.
  UpdateState();
  if (IsInWater) _velocity *= 1.0f - _waterDrag * _submergence * dt;
  ContactPoint ground = FindGroundContactPoint();
  // With no floor contact (lifted off it while climbing a step) the step is measured from the
  // feet; a point at the origin would measure it from the world's zero height.
  if (ground.ThisCollider == nullptr) ground.Point = GetTransform().Position() - _upAxis * (GetCharacterHeight() * 0.5f);
  float heightOffset = 0.0f;
  if (_groundContactCount > 0 || (IsInWater && !IsUnderwater))
    _desiresClimbing = FindStep(ground, heightOffset);
  else
    _desiresClimbing = false;
  if (heightOffset > 0.3f && !IsInWater) _maxClimbSpeed = 4.0f;
  // Cleared only after FindGroundContactPoint and FindStep have read the points; left in place,
  // old contacts would offer steps the player has already passed.
  allContactPoints.clear();
  AdjustVelocity(dt);
  InputControllerBase* input = Input();
  // Read before HandleJumping, which resets Jump; read afterwards, a swimmer's key press would be
  // lost.
  const bool jumpHeld = input && (input->Jump || input->FlyUpward);
  HandleJumping();
  if (IsInWater && jumpHeld && !_isFlying) SwimUp(dt);
  // Flying speed is in units per second (scaled by the step it would barely move).
  if (_isFlying) _velocity.y = _desiresFly * _flySpeed;
  if (Climbing()) {
    // Presses the body against the wall instead of applying gravity, so contact is kept while
    // climbing.
    _velocity -= _contactNormal * (_maxAcceleration * 0.9f * dt);
  } else {
    _maxClimbSpeed = 8.0f;
    if (IsInWater)
      _velocity += gravity * ((1.0f - _buoyancy * _submergence) * dt);
    else if (_groundContactCount > 0 && _velocity.SqrMagnitude() < 0.01f)
      _velocity += _contactNormal * (Vector3::Dot(gravity, _contactNormal) * dt);
    else if (_desiresClimbing && _groundContactCount >= 1)
      _velocity += (gravity - _contactNormal * (_maxAcceleration * 0.9f)) * dt;
    else
      _velocity += gravity * dt;
  }
  _rigidbody->Velocity = _velocity;
  ClearState();
}

void PlayerManager::ClearState() {
  _groundContactCount = _steepContactCount = _climbContactCount = 0;
  _contactNormal = _steepNormal = _climbNormal = {};
}

// Decides what the player stands on for this step. The order is a priority: climbable contacts,
// then swimming, then real ground, then the two substitutes for ground. Both counters are in
// physics steps, not seconds.
void PlayerManager::UpdateState() {
  _stepsSinceLastGrounded += 1;
  _stepsSinceLastJump += 1;
  _velocity = _rigidbody->Velocity;
  bool grounded = true;
  // For the first two steps after a jump climb contacts are ignored, so the wall cannot take hold
  // of a player who is just leaving it.
  if (_climbContactCount > 0 && _stepsSinceLastJump >= 3) {
    _groundContactCount = _climbContactCount;
    _contactNormal = _climbNormal;
  } else if (IsSwimming) {
    _groundContactCount = 0;
    // Swimming resets the grounded counter although no ground contact is counted; steering then
    // works in the plane across _upAxis.
    _contactNormal = _upAxis;
  } else if (_groundContactCount > 0 || SnapToGround() || CheckSteepContacts()) {
  } else {
    // In the air _upAxis stands in as contact normal, because AdjustVelocity projects its axes on
    // that plane whether or not there is ground.
    _contactNormal = _upAxis;
    grounded = false;
  }
  if (!grounded) return;
  _stepsSinceLastGrounded = 0;
  // The normals were summed, so two or more give a vector that is too long for the projections; a
  // single one has its length already.
  if (_groundContactCount >= 2) _contactNormal = _contactNormal.Normalized();
}

// Keeps the player on the ground when it falls away below, as over a crest. The counter was raised
// just before, so 1 means grounded in the previous step and 2 means too late. The jump check
// leaves the first two steps of a jump alone.
bool PlayerManager::SnapToGround() {
  if (_stepsSinceLastGrounded > 1 || _stepsSinceLastJump <= 2) return false;
  const float speed = _velocity.Magnitude();
  if (speed > _maxSnapSpeed) return false;
  RaycastHit hit;
  if (!GetScene().GetEngine().Physics().Raycast(Ray(_rigidbody->Position(), -_upAxis), hit, _probeDistance, _probeMask)) return false;
  if (Vector3::Dot(_upAxis, hit.Normal) < _minGroundDotProduct) return false;
  _groundContactCount = 1;
  _contactNormal = hit.Normal;
  const float dot = Vector3::Dot(_velocity, hit.Normal);
  // Acts only when moving away from the surface: the outward part is removed and the old speed
  // restored. Velocity (3, 0, 0) over normal (0.6, 0.8, 0) turns into (2.4, -1.8, 0), still 3
  // long.
  if (dot > 0.0f) _velocity = (_velocity - hit.Normal * dot).Normalized() * speed;
  return true;
}

// Lets several steep walls together count as ground, as in a narrow gap. Normals (0.8, 0.6, 0) and
// (-0.8, 0.6, 0) cancel sideways and normalise to (0, 1, 0), although each alone may be too steep.
bool PlayerManager::CheckSteepContacts() {
  if (_steepContactCount <= 1) return false;
  _steepNormal = _steepNormal.Normalized();
  if (Vector3::Dot(_upAxis, _steepNormal) < _minGroundDotProduct) return false;
  _groundContactCount = 1;
  _contactNormal = _steepNormal;
  return true;
}

// Picks the contact whose normal has the greatest y; on a tie the first stays. With no match the
// default contact is returned, and the caller recognises it by its null ThisCollider.
ContactPoint PlayerManager::FindGroundContactPoint() const {
  ContactPoint chosen{};
  bool taken = false;
  for (const ContactPoint& c : allContactPoints) {
    if (c.Normal.y > 0.0001f && (!taken || c.Normal.y > chosen.Normal.y)) {
      chosen = c;
      taken = true;
      continue;
    }
    // Floating at the surface, a side contact may serve as well.
    if (Vector3::Dot(c.Normal, _upAxis) <= -0.1f) continue;
    if (taken && !(c.Normal.y > chosen.Normal.y)) continue;
    if (!(IsInWater && !IsUnderwater)) continue;
    chosen = c;
    taken = true;
  }
  return chosen;
}

// Looks for a step in the walking direction among the collected contacts and stops at the first
// that resolves. Without noticeable input (length below 0.01) there is no direction and so no
// step.
bool PlayerManager::FindStep(const ContactPoint& ground, float& heightOffset) const {
  heightOffset = 0.0f;
  if (_inputDirection.x * _inputDirection.x + _inputDirection.z * _inputDirection.z < 0.0001f) return false;
  Vector3 walking;
  if (ModeCamera == Stonemere::ModeCamera::ThirdPerson)
    walking = GetTransform().Forward();
  else
    walking = Quaternion::AngleAxis(-GetAngle(Vector3::Right(), _inputDirection), Vector3::Up()) * GetTransform().Right();
  walking = walking.Normalized();
  for (const ContactPoint& c : allContactPoints) {
    // A normal pointing along the walk belongs to something behind the player. The margin of 0.1
    // still admits walls brushed sideways.
    if (Vector3::Dot(walking, c.Normal) > 0.1f) continue;
    if (ResolveStepUp(c, ground, heightOffset)) return true;
  }
  heightOffset = 0.0f;
  return false;
}

// Accepts only nearly upright faces touched less than _maxStepHeight above the ground point, then
// looks down from above for the step's top. heightOffset is written only on success.
bool PlayerManager::ResolveStepUp(const ContactPoint& step, const ContactPoint& ground, float& heightOffset) const {
  if (std::fabs(step.Normal.y) >= 0.01f) return false;
  if (!(_maxStepHeight > step.Point.y - ground.Point.y)) return false;
  const Vector3 inward = Vector3{-step.Normal.x, 0.0f, -step.Normal.z}.Normalized();
  // Starts above the highest allowed step and a little inside the wall, so the ray meets the top
  // instead of running down the face. The extra 0.0001 also makes the ray end just short of the
  // ground height, so level floor is not taken for a step.
  const Vector3 origin =
      Vector3{step.Point.x, ground.Point.y + _maxStepHeight + 0.0001f, step.Point.z} + inward * _stepSearchOvershoot;
  RaycastHit hit;
  if (!step.OtherCollider || !step.OtherCollider->Raycast(Ray(origin, Vector3::Down()), hit, _maxStepHeight)) return false;
  // This is the drop from the search height to the top, not the step's own height: with
  // _maxStepHeight 1, a step 0.25 high gives 0.7501.
  heightOffset = origin.y - hit.Point.y;
  return true;
}

// Steers by changing only the speed along two axes laid in the contact plane, so it relies on the
// normal UpdateState has chosen.
void PlayerManager::AdjustVelocity(float dt) {
  Vector3 xAxis, zAxis;
  float speed, acceleration;
  const bool climbing = Climbing();
  if (climbing) {
    xAxis = Vector3::Cross(_contactNormal, _upAxis);
    zAxis = _upAxis;
    speed = _maxClimbSpeed;
    acceleration = _maxClimbAcceleration;
  } else if (IsInWater) {
    xAxis = _rightAxis;
    zAxis = _forwardAxis;
    const float base = OnGround() ? _maxAcceleration : _maxAirAcceleration;
    // Blends from walking to swimming with depth. At half of _swimThreshold f is 0.5, so walk
    // speed 4 and swim speed 2 give 3; from the threshold on it is pure swimming.
    const float f = std::fmin(1.0f, _submergence / _swimThreshold);
    speed = _maxWalkSpeed + f * (_maxSwimSpeed - _maxWalkSpeed);
    acceleration = base + f * (_maxSwimAcceleration - base);
  } else {
    xAxis = _rightAxis;
    zAxis = _forwardAxis;
    acceleration = OnGround() ? _maxAcceleration : _maxAirAcceleration;
    speed = OnGround() && _desiresClimbing ? _maxClimbSpeed : _maxWalkSpeed;
  }
  xAxis = ProjectDirectionOnPlane(xAxis, _contactNormal);
  zAxis = ProjectDirectionOnPlane(zAxis, _contactNormal);
  const float maxChange = acceleration * dt;
  const float currentX = Vector3::Dot(_velocity, xAxis);
  const float currentZ = Vector3::Dot(_velocity, zAxis);
  if (!climbing) {
    const float newX = Mathf::MoveTowards(currentX, speed * _inputDirection.x, maxChange);
    const float newZ = Mathf::MoveTowards(currentZ, speed * _inputDirection.z, maxChange);
    // Only the differences are added, so fall or jump speed outside the plane survives. With
    // acceleration 10 and a step of 0.02 seconds, each axis changes by at most 0.2.
    _velocity += xAxis * (newX - currentX) + zAxis * (newZ - currentZ);
    return;
  }
  // Any non-zero input has length one after normalising, so its direction and strength do not
  // matter: the target is the full climbing speed upwards.
  const float target = std::fabs(speed * _inputDirection.Normalized().Magnitude());
  const float newZ = Mathf::MoveTowards(currentZ, target, maxChange);
  _velocity += zAxis * (newZ - currentZ);
}

// Called after HandleJumping, so a jump from the ground in the same step has set the counter to
// zero and rules out a second one here.
void PlayerManager::SwimUp(float dt) {
  // Buoyancy alone only cancels gravity: the jump key is the way up, and against a wall at
  // the surface (a bank) it lifts the player out as a jump from the ground would.
  _velocity.y = Mathf::MoveTowards(_velocity.y, _maxSwimSpeed, _maxSwimAcceleration * 2.0f * dt);
  if (_steepContactCount <= 0 || _stepsSinceLastJump <= 2) return;
  const float surfaceBelowFeet = _positionWaterSurface - (GetTransform().Position().y - GetCharacterHeight() * 0.5f);
  if (surfaceBelowFeet > GetCharacterHeight()) return;  // the surface is still too far above
  _stepsSinceLastJump = 0;
  // fmax keeps a rise that is already faster. _gravityCustomForJumping has to be negative, or the
  // root would be NaN.
  _velocity.y = std::fmax(_velocity.y, std::sqrt(-2.0f * _gravityCustomForJumping * _jumpPower));
  if (_animatorHandler) _animatorHandler->SetTrigger("Jump");
}

// The request is used up even when there is no ground, so a press in mid-air does not fire on
// landing.
void PlayerManager::HandleJumping() {
  InputControllerBase* input = Input();
  if (!input || !input->Jump) return;
  input->Jump = false;
  if (_groundContactCount <= 0) return;
  _stepsSinceLastJump = 0;
  const Vector3 direction = (_contactNormal + _upAxis).Normalized();
  // The launch speed that reaches a height of _jumpPower: gravity -9.81 and height 1.25 give about
  // 4.95.
  float jumpSpeed = std::sqrt(-2.0f * _gravityCustomForJumping * _jumpPower);
  const float aligned = Vector3::Dot(_velocity, direction);
  // Speed already held in the jump direction is deducted: for a jump of 5, a rise of 2 adds only 3
  // and a rise of 6 adds nothing. Jumps top the speed up and do not stack.
  if (aligned > 0.0f) jumpSpeed = std::fmax(jumpSpeed - aligned, 0.0f);
  _velocity += direction * jumpSpeed;
  if (_animatorHandler) _animatorHandler->SetTrigger("Jump");
}

}  // namespace Stonemere
