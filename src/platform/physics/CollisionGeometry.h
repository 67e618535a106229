#pragma once
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CollisionShape.h"

namespace Stonemere::CollisionGeometry {

// Parameter in [0, 1] of the point of segment a..b closest to p.
float ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p);

// Closest points between segments a1..b1 and a2..b2.
void ClosestBetweenSegments(Vector3 a1, Vector3 b1, Vector3 a2, Vector3 b2, Vector3& onFirst, Vector3& onSecond);

// Closest points between segment a..b and the box [-half, half] (box-local coordinates).
// Where the segment runs along a face, the middle of the overlapping stretch is taken.
void ClosestSegmentToBox(Vector3 a, Vector3 b, Vector3 half, Vector3& onSegment, Vector3& onBox);

// Ray casts: a hit only when the ray enters the shape from outside within maxDistance.
bool RaySphere(const Ray& ray, Vector3 center, float radius, float maxDistance, float& distance, Vector3& normal);
bool RayRound(const Ray& ray, const CollisionShape& round, float maxDistance, float& distance, Vector3& normal);
bool RayBox(const Ray& ray, const CollisionShape& box, float maxDistance, float& distance, Vector3& normal);
bool RayShape(const Ray& ray, const CollisionShape& shape, float maxDistance, float& distance, Vector3& normal);

// Distance from p to the shape's surface (negative inside).
float SignedDistance(const CollisionShape& shape, Vector3 p);
// Closest point of the axis-aligned box [min, max] to p.
Vector3 ClosestOnAabb(Vector3 min, Vector3 max, Vector3 p);

}  // namespace Stonemere::CollisionGeometry
