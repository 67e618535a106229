/*
 * Answers closest-point, ray and distance questions about segments, spheres, capsules and oriented
 * boxes. The functions keep no state and return results through their out parameters. Box work is
 * done in the box's own frame, where clamping each coordinate yields the closest point. Ray casts
 * pick the round or box routine by the shape's kind and write distance and normal only on a hit.
 */
#include "platform/physics/CollisionGeometry.h"

#include <algorithm>
#include <cmath>

namespace Stonemere::CollisionGeometry {

namespace {

// Against a squared length this treats segments shorter than about 3e-5 as points, which keeps the
// divisions below away from zero.
constexpr float Tiny = 1e-9f;

// A point inside the box comes back unchanged, so its distance to the box counts as 0, not as a
// depth.
Vector3 ClampToHalf(Vector3 p, Vector3 half) {
  return {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y), std::clamp(p.z, -half.z, half.z)};
}

float DistanceSqToBox(Vector3 p, Vector3 half) { return (p - ClampToHalf(p, half)).SqrMagnitude(); }

// The single box axis the direction runs along, or -1.
int ParallelAxis(Vector3 direction) {
  // The tolerance scales with the length, so long and short segments are judged alike. A zero
  // direction would match axis 0; the caller handles that case first.
  const float length = direction.Magnitude();
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    if (std::fabs(direction[u]) <= 1e-6f * length && std::fabs(direction[v]) <= 1e-6f * length) return axis;
  }
  return -1;
}

// The comparison is strict: a point exactly on the surface counts as outside.
bool IsInsideRound(const CollisionShape& round, Vector3 p) {
  const float t = ClosestOnSegment(round.A, round.B, p);
  return (p - (round.A + (round.B - round.A) * t)).SqrMagnitude() < round.Radius * round.Radius;
}

}  // namespace

float ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float lengthSq = ab.SqrMagnitude();
  if (lengthSq < Tiny) return 0.0f;
  return std::clamp(Vector3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
}

// Minimises the distance between the two lines over s and t, then clamps to the segments. Segments
// that have shrunk to a point keep parameter 0, and only the other one is solved for.
void ClosestBetweenSegments(Vector3 a1, Vector3 b1, Vector3 a2, Vector3 b2, Vector3& onFirst, Vector3& onSecond) {
  const Vector3 d1 = b1 - a1, d2 = b2 - a2, r = a1 - a2;
  const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a < Tiny && e < Tiny) {
  } else if (a < Tiny) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e < Tiny) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no unique answer, so s starts at the middle of the first. With x
      // from 0 to 4 against x from 1 to 3, s = 0.5 gives t = 0.5, and both points lie at x = 2.
      s = denom > Tiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.5f;
      t = (b * s + f) / e;
      // Clamping t moves the point on the second segment to an end, so s must be solved again for
      // that end.
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onFirst = a1 + d1 * s;
  onSecond = a2 + d2 * t;
}

void ClosestSegmentToBox(Vector3 a, Vector3 b, Vector3 half, Vector3& onSegment, Vector3& onBox) {
  const Vector3 d = b - a;
  if (d.SqrMagnitude() < Tiny) {
    onSegment = a;
    onBox = ClampToHalf(a, half);
    return;
  }
  if (const int axis = ParallelAxis(d); axis >= 0) {
    const float lo = std::fmin(a[axis], b[axis]), hi = std::fmax(a[axis], b[axis]);
    const float overlapLo = std::fmax(lo, -half[axis]), overlapHi = std::fmin(hi, half[axis]);
    onSegment = a;
    // A segment from -2 to 0.2 against a half extent of 0.5 overlaps from -0.5 to 0.2, so the
    // point is at -0.15. Without overlap the end nearer to the box is taken.
    onSegment[axis] = overlapLo <= overlapHi ? (overlapLo + overlapHi) * 0.5f : (hi < -half[axis] ? hi : lo);
    onBox = ClampToHalf(onSegment, half);
    return;
  }
  // The distance to a convex box along a segment is convex in t: golden-section search.
  constexpr float Ratio = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  float t1 = hi - Ratio * (hi - lo), t2 = lo + Ratio * (hi - lo);
  float f1 = DistanceSqToBox(a + d * t1, half), f2 = DistanceSqToBox(a + d * t2, half);
  // Each round keeps 0.618 of the interval and reuses one of the two samples, so it costs one new
  // distance. After 32 rounds the interval is about 2e-7 wide.
  for (int i = 0; i < 32; ++i) {
    if (f1 <= f2) {
      hi = t2;
      t2 = t1;
      f2 = f1;
      t1 = hi - Ratio * (hi - lo);
      f1 = DistanceSqToBox(a + d * t1, half);
    } else {
      lo = t1;
      t1 = t2;
      f1 = f2;
      t2 = lo + Ratio * (hi - lo);
      f2 = DistanceSqToBox(a + d * t2, half);
    }
  }
  float t = (lo + hi) * 0.5f;
  // The search only approaches the ends of the interval, so both are tested explicitly. Ties go to
  // a, then to the value found.
  if (DistanceSqToBox(a, half) <= DistanceSqToBox(a + d * t, half)) t = 0.0f;
  if (DistanceSqToBox(b, half) < DistanceSqToBox(a + d * t, half)) t = 1.0f;
  onSegment = a + d * t;
  onBox = ClampToHalf(onSegment, half);
}

// Solves the quadratic for a ray direction of unit length; the leading coefficient is left out on
// that assumption. Head-on from 5 units away at radius 1: b = -5, c = 24, disc = 1, so t = 4.
bool RaySphere(const Ray& ray, Vector3 center, float radius, float maxDistance, float& distance, Vector3& normal) {
  const Vector3 m = ray.origin - center;
  const float c = m.SqrMagnitude() - radius * radius;
  if (c <= 0.0f) return false;  // starts inside
  const float b = Vector3::Dot(m, ray.direction);
  // Outside the sphere and heading away from its centre, the ray cannot meet it.
  if (b > 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  distance = std::fmax(t, 0.0f);
  normal = (ray.GetPoint(distance) - center).Normalized();
  return true;
}

bool RayRound(const Ray& ray, const CollisionShape& round, float maxDistance, float& distance, Vector3& normal) {
  // Needed before the parts are tested: from inside the cylinder a ray could otherwise report an
  // end sphere's surface, which lies within the capsule there.
  if (IsInsideRound(round, ray.origin)) return false;
  bool hit = false;
  float best = maxDistance;
  Vector3 bestNormal;
  // Keeps the nearest entry among the two spheres and the cylinder; negative distances lie behind
  // the origin.
  auto consider = [&](float t, Vector3 n) {
    if (t >= 0.0f && t <= best) {
      best = t;
      bestNormal = n;
      hit = true;
    }
  };
  float t;
  Vector3 n;
  if (RaySphere(ray, round.A, round.Radius, maxDistance, t, n)) consider(t, n);
  if (RaySphere(ray, round.B, round.Radius, maxDistance, t, n)) consider(t, n);
  // The cylinder between the two end spheres.
  const Vector3 axis = round.B - round.A;
  const float axisLength = axis.Magnitude();
  if (axisLength > 1e-6f) {
    const Vector3 u = axis / axisLength;
    const Vector3 m = ray.origin - round.A;
    // Removing the parts along the axis reduces the cylinder to a circle seen end-on.
    const Vector3 dPerp = ray.direction - u * Vector3::Dot(ray.direction, u);
    const Vector3 mPerp = m - u * Vector3::Dot(m, u);
    const float qa = dPerp.SqrMagnitude();
    const float qb = 2.0f * Vector3::Dot(dPerp, mPerp);
    const float qc = mPerp.SqrMagnitude() - round.Radius * round.Radius;
    const float disc = qb * qb - 4.0f * qa * qc;
    // A ray parallel to the axis has qa near 0 and can only enter through the end spheres, which
    // are already tested.
    if (qa > Tiny && disc >= 0.0f) {
      const float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
      const Vector3 p = ray.GetPoint(tc);
      const float along = Vector3::Dot(p - round.A, u);
      // The quadratic describes an endless cylinder; entries beyond either end are dropped.
      if (along >= 0.0f && along <= axisLength) consider(tc, (p - (round.A + u * along)).Normalized());
    }
  }
  if (!hit) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

// Narrows the ray's interval by the box's three pairs of faces. With half extent 0.5, origin x =
// -2 and direction +x, it enters at 1.5 through the low face, so the normal is -x.
bool RayBox(const Ray& ray, const CollisionShape& box, float maxDistance, float& distance, Vector3& normal) {
  const Quaternion inverse = Quaternion::Inverse(box.Rotation);
  const Vector3 origin = inverse * (ray.origin - box.Center);
  const Vector3 direction = inverse * ray.direction;
  const Vector3 half = box.HalfExtents;
  float tEnter = 0.0f, tExit = maxDistance;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them: it misses when it starts outside the pair,
    // and otherwise they set no limit.
    if (std::fabs(direction[axis]) < 1e-9f) {
      if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return false;
      continue;
    }
    float t0 = (-half[axis] - origin[axis]) / direction[axis];
    float t1 = (half[axis] - origin[axis]) / direction[axis];
    float sign = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    tExit = std::fmin(tExit, t1);
    // An empty interval is a miss; as tExit starts at maxDistance, this also rejects boxes too far
    // away, and boxes behind the origin make tExit negative.
    if (tEnter > tExit) return false;
  }
  if (enterAxis < 0) return false;  // starts inside
  Vector3 localNormal;
  localNormal[enterAxis] = enterSign;
  distance = tEnter;
  normal = box.Rotation * localNormal;
  return true;
}

bool RayShape(const Ray& ray, const CollisionShape& shape, float maxDistance, float& distance, Vector3& normal) {
  return shape.What == CollisionShape::Kind::Round ? RayRound(ray, shape, maxDistance, distance, normal)
                                                   : RayBox(ray, shape, maxDistance, distance, normal);
}

Vector3 ClosestOnAabb(Vector3 min, Vector3 max, Vector3 p) {
  return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

float SignedDistance(const CollisionShape& shape, Vector3 p) {
  if (shape.What == CollisionShape::Kind::Round) {
    const float t = ClosestOnSegment(shape.A, shape.B, p);
    return (p - (shape.A + (shape.B - shape.A) * t)).Magnitude() - shape.Radius;
  }
  const Vector3 local = Quaternion::Inverse(shape.Rotation) * (p - shape.Center);
  const Vector3 q{std::fabs(local.x) - shape.HalfExtents.x, std::fabs(local.y) - shape.HalfExtents.y,
                  std::fabs(local.z) - shape.HalfExtents.z};
  const Vector3 outside{std::fmax(q.x, 0.0f), std::fmax(q.y, 0.0f), std::fmax(q.z, 0.0f)};
  // Outside, the first term is the distance; inside, it is 0 and the second gives the nearest
  // face. Half extents of 1: (4, 5, 0) gives 5, (0.5, 0, 0) gives -0.5.
  return outside.Magnitude() + std::fmin(std::fmax(q.x, std::fmax(q.y, q.z)), 0.0f);
}

}  // namespace Stonemere::CollisionGeometry
