/*
 * Keeps one shared list of source pointers and adds up their gravity on request. It does not own
 * the sources, so each must unregister before it is destroyed.
 */
#include "player/CustomGravity.h"

#include <algorithm>

#include "player/GravitySource.h"

namespace Stonemere {

std::vector<GravitySource*>& CustomGravity::Sources() {
  static std::vector<GravitySource*> sources;
  return sources;
}

void CustomGravity::Register(GravitySource& source) {
  auto& sources = Sources();
  // A source registered twice still pulls once.
  if (std::find(sources.begin(), sources.end(), &source) == sources.end()) sources.push_back(&source);
}

void CustomGravity::Unregister(GravitySource& source) { std::erase(Sources(), &source); }

Vector3 CustomGravity::GetGravity(Vector3 position) {
  Vector3 g;
  for (const GravitySource* s : Sources()) g += s->GetGravity(position);
  return g;
}

Vector3 CustomGravity::GetGravity(Vector3 position, Vector3& upAxis) {
  const Vector3 g = GetGravity(position);
  // Gravity of (0, -10, 0) gives up (0, 1, 0); the threshold avoids dividing by a length near
  // zero.
  upAxis = g.Magnitude() > 0.00001f ? -(g / g.Magnitude()) : Vector3{};
  return g;
}

}  // namespace Stonemere
