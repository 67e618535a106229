#pragma once
#include "platform/math/Vector3.h"
#include "platform/math/Vector3d.h"

namespace Stonemere {

// The pivot between world coordinates (double, the voxels' own) and scene coordinates
// (float, what objects and the renderer use): world = scene - pivot on x and z, y unchanged.
// The world moves the pivot when the character wanders far, so scene numbers stay small.
class FloatingOrigin {
 public:
  static Vector3d Pivot() { return _pivot; }
  static void SetPivot(Vector3d pivot) { _pivot = {pivot.x, 0.0, pivot.z}; }
  static Vector3d SceneToWorld(Vector3 scene) { return {scene.x - _pivot.x, scene.y, scene.z - _pivot.z}; }
  static Vector3d SceneToWorld(Vector3d scene) { return {scene.x - _pivot.x, scene.y, scene.z - _pivot.z}; }
  static Vector3 WorldToScene(Vector3d world) {
    return {float(world.x + _pivot.x), float(world.y), float(world.z + _pivot.z)};
  }
  // The scene shift that brings a scene position back near the origin, in whole chunks so
  // that voxel faces keep landing on the same float values; zero while it is within distance.
  static Vector3d ShiftFor(Vector3 scenePosition, double distance);

 private:
  static inline Vector3d _pivot{};
};

}  // namespace Stonemere
