/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by recursing up the parent chain, so moving a parent carries its children along with nothing to
 * update. World setters convert back into the parent's space. SetParent and DetachFromParent keep
 * _parent and the parent's _children in step, and each change to a child list gives its owner a
 * new version number.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/GameObject.h"

namespace Stonemere {

Vector3 Transform::Position() const {
  return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
  _localPosition = _parent ? _parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::Rotation() const {
  return _parent ? (_parent->Rotation() * _localRotation).Normalized() : _localRotation;
}

// World rotation is parent times local, so the inverse of the parent's rotation on the left gives
// the local one. Normalizing keeps rounding errors from building up over repeated turns.
void Transform::SetRotation(Quaternion worldRotation) {
  _localRotation =
      _parent ? (Quaternion::Inverse(_parent->Rotation()) * worldRotation).Normalized() : worldRotation.Normalized();
}

// Multiplies axis by axis and ignores rotation: 3 under a parent of 2 gives 6, but a turned child
// of an unevenly scaled parent has no exact answer in this form.
Vector3 Transform::LossyScale() const {
  return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
  const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
  return _parent ? _parent->LocalToWorldMatrix() * local : local;
}

// Scale, then rotation, then position, then the same in each parent. With scale 2, no rotation and
// position (5,0,0), the point (1,0,0) becomes (7,0,0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 p = _localRotation * Vector3::Scale(local, _localScale) + _localPosition;
  return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, starting at the topmost parent: (7,0,0) less (5,0,0) is
// (2,0,0), and divided by scale 2 it is (1,0,0) again. An axis scaled to zero has lost its value
// and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
  const Vector3 unrotated = Quaternion::Inverse(_localRotation) * (inParent - _localPosition);
  auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y), safeDiv(unrotated.z, _localScale.z)};
}

// Like TransformPoint without the positions, since a vector has length and direction but no place.
Vector3 Transform::TransformVector(Vector3 local) const {
  const Vector3 v = _localRotation * Vector3::Scale(local, _localScale);
  return _parent ? _parent->TransformVector(v) : v;
}

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(_localRotation * q);
  else
    SetRotation(q * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(_localRotation * q);
  else
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 d = worldTarget - Position();
  // Closer than about one millionth of a unit there is no usable direction, so the rotation stays
  // as it is.
  if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  std::erase(_parent->_children, this);
  // Must come before _parent is cleared, as it is the old parent's list that changed.
  _parent->ChildrenChanged();
  _parent = nullptr;
}

void Transform::ChildrenChanged() {
  // One counter serves all transforms, so no two changes share a number, even on different
  // objects. Relaxed order is enough because only uniqueness matters; no other data is published
  // through it.
  static std::atomic<std::uint64_t> lastVersion{0};
  _childrenVersion = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
  // Everything here depends on the old parent and has to be read before the link changes.
  const bool wasActive = _gameObject->ActiveInHierarchy();
  const Vector3 position = Position();
  const Quaternion rotation = Rotation();
  const Vector3 scale = LossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) {
    parent->_children.push_back(this);
    parent->ChildrenChanged();
  }
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // A parent scale of zero leaves the world scale as the local one, where InverseTransformPoint
    // would give 0. Otherwise a world scale of 6 under a parent of 2 becomes 3.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
    _localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)};
  }
  // Comes last, when the new parent is in place, so the object can compare its active state with
  // the one before the move.
  _gameObject->OnHierarchyActivationMaybeChanged(wasActive);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

// Each path segment matches direct children only. If one child named "B" has no "C" below it, the
// next "B" is tried. Inactive children are found too.
Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : _children) {
    if (child->_gameObject->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Starts at this transform, so it counts as a child of itself; SetParent's cycle check covers that
// case as well.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  const auto& siblings = _parent->_children;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  std::erase(siblings, const_cast<Transform*>(this));
  // The index counts in the list without this child: moving A to 1 in A, B, C leaves B, C and
  // gives B, A, C. Values past either end are clamped to first or last.
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  _parent->ChildrenChanged();
}

}  // namespace Stonemere
