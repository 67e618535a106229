/*
 * Finds contacts between two shapes, or between a shape and the solid unit cells of a voxel
 * terrain. Generate picks a routine by the two shapes' kinds, and each pair yields at most one
 * contact, appended to the caller's list when its separation is below the contact offset. Normals
 * point from the second shape, or the cell, towards the first. The terrain functions visit the
 * solid cells within the shape's bounds; contact generation also looks at neighbouring cells, so
 * that faces buried between solid cells do not push.
 */
#include "platform/physics/ContactGenerator.h"

#include <array>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/CollisionGeometry.h"

namespace Stonemere::ContactGenerator {

namespace {

using CollisionGeometry::ClosestSegmentToBox;

Vector3 Axis(int i) {
  Vector3 v;
  v[i] = 1.0f;
  return v;
}

// The collider pointers keep their null defaults, since only shapes are known here.
ContactPoint MakeContact(Vector3 point, Vector3 normal, float separation) {
  ContactPoint c;
  c.Point = point;
  c.Normal = normal;
  c.Separation = separation;
  return c;
}

void RoundRound(const CollisionShape& a, const CollisionShape& b, float offset, std::vector<ContactPoint>& out) {
  Vector3 onA, onB;
  CollisionGeometry::ClosestBetweenSegments(a.A, a.B, b.A, b.B, onA, onB);
  const Vector3 d = onA - onB;
  const float distance = d.Magnitude();
  const float separation = distance - a.Radius - b.Radius;
  if (separation >= offset) return;
  // Cores that touch or cross give no direction, so up is chosen rather than dividing by zero.
  const Vector3 normal = distance > 1e-6f ? d / distance : Vector3::Up();
  out.push_back(MakeContact(onB + normal * b.Radius, normal, separation));
}

// Closest points between a round shape and a box, in the box's local frame. Returns the
// local normal (from box to round) and the penetration-aware distance between the core
// segment and the box surface (negative when the core is inside).
void RoundToBoxLocal(const CollisionShape& round, const CollisionShape& box, Vector3& onSegment, Vector3& onBox,
                     Vector3& normal, float& distance) {
  const Quaternion inverse = Quaternion::Inverse(box.Rotation);
  const Vector3 a = inverse * (round.A - box.Center), b = inverse * (round.B - box.Center);
  ClosestSegmentToBox(a, b, box.HalfExtents, onSegment, onBox);
  const Vector3 d = onSegment - onBox;
  distance = d.Magnitude();
  if (distance > 1e-6f) {
    normal = d / distance;
    return;
  }
  // Core inside the box: leave through the nearest face.
  int best = 0;
  // The closest points coincide here, so their difference gives no normal. At y = 0.3 with all
  // half extents 0.5 and the other coordinates 0, the top face is nearest at depth 0.2: the normal
  // is +y and the distance -0.2.
  float bestDepth = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    const float depth = box.HalfExtents[i] - std::fabs(onSegment[i]);
    if (depth < bestDepth) {
      bestDepth = depth;
      best = i;
    }
  }
  const float sign = onSegment[best] >= 0.0f ? 1.0f : -1.0f;
  normal = Axis(best) * sign;
  onBox = onSegment;
  onBox[best] = box.HalfExtents[best] * sign;
  distance = -bestDepth;
}

// Works with the box as the reference and turns the result round when the round shape came second,
// so that the normal still points from b to a.
void RoundBox(const CollisionShape& round, const CollisionShape& box, float offset, bool roundIsA,
              std::vector<ContactPoint>& out) {
  Vector3 onSegment, onBox, normal;
  float distance;
  RoundToBoxLocal(round, box, onSegment, onBox, normal, distance);
  const float separation = distance - round.Radius;
  if (separation >= offset) return;
  const Vector3 worldNormal = box.Rotation * normal;
  if (roundIsA) {
    out.push_back(MakeContact(box.Center + box.Rotation * onBox, worldNormal, separation));
  } else {
    // Here the round shape is the second one, so the point is placed on its surface instead of the
    // box's.
    const Vector3 segmentPoint = box.Center + box.Rotation * onSegment;
    out.push_back(MakeContact(segmentPoint - worldNormal * round.Radius, -worldNormal, separation));
  }
}

std::array<Vector3, 8> Corners(const CollisionShape& box) {
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the sign on x, y and z: i = 5 gives (+, -, +).
    const Vector3 local{(i & 1) ? box.HalfExtents.x : -box.HalfExtents.x, (i & 2) ? box.HalfExtents.y : -box.HalfExtents.y,
                        (i & 4) ? box.HalfExtents.z : -box.HalfExtents.z};
    corners[std::size_t(i)] = box.Center + box.Rotation * local;
  }
  return corners;
}

// Half the length of the box's shadow on a unit axis. A cube with half extents of 1, turned 45
// degrees about z, reaches about 1.414 along x.
float ProjectedRadius(const CollisionShape& box, Vector3 axis) {
  float r = 0.0f;
  for (int i = 0; i < 3; ++i) r += std::fabs(Vector3::Dot(axis, box.Rotation * Axis(i))) * box.HalfExtents[i];
  return r;
}

// Separating-axis test between two oriented boxes.
void BoxBox(const CollisionShape& a, const CollisionShape& b, float offset, std::vector<ContactPoint>& out) {
  // Three face axes of a, three of b, then their nine cross products. The order matters: the
  // weighting below tells edge axes from face axes by k >= 6.
  std::array<Vector3, 15> axes;
  int count = 0;
  for (int i = 0; i < 3; ++i) axes[std::size_t(count++)] = a.Rotation * Axis(i);
  for (int i = 0; i < 3; ++i) axes[std::size_t(count++)] = b.Rotation * Axis(i);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) axes[std::size_t(count++)] = Vector3::Cross(axes[std::size_t(i)], axes[std::size_t(3 + j)]);
  const Vector3 between = a.Center - b.Center;
  float bestOverlap = Mathf::Infinity;
  Vector3 bestAxis;
  for (int k = 0; k < count; ++k) {
    Vector3 axis = axes[std::size_t(k)];
    const float length = axis.Magnitude();
    // Nearly parallel edges have a cross product near zero whose direction is only rounding noise.
    if (length < 1e-4f) continue;
    axis = axis / length;
    const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(Vector3::Dot(between, axis));
    // Overlap is negative across a gap, and one axis with a gap of at least offset proves that
    // there is no contact. With offset 0.02, an overlap of -0.03 ends the test.
    if (overlap <= -offset) return;
    // Edge axes win only when clearly better: face contacts are the stable ones.
    const float weighted = k >= 6 ? overlap * 1.05f + 1e-4f : overlap;
    if (weighted < bestOverlap) {
      bestOverlap = weighted;
      // Turned towards a, because the sign of an axis is arbitrary while the normal must point
      // from b to a.
      bestAxis = Vector3::Dot(between, axis) >= 0.0f ? axis : -axis;
    }
  }
  // Measured again without the edge weighting, which served only to choose the axis and would
  // distort the separation.
  const float overlap = ProjectedRadius(a, bestAxis) + ProjectedRadius(b, bestAxis) - std::fabs(Vector3::Dot(between, bestAxis));
  Vector3 sum;
  int inside = 0;
  // The contact point is the average of the corners of either box that lie within offset of the
  // other. Crossing edges may have no such corner, and then the middle between the two centres
  // stands in.
  for (const Vector3& c : Corners(a))
    if (CollisionGeometry::SignedDistance(b, c) < offset) {
      sum += c;
      ++inside;
    }
  for (const Vector3& c : Corners(b))
    if (CollisionGeometry::SignedDistance(a, c) < offset) {
      sum += c;
      ++inside;
    }
  const Vector3 point = inside > 0 ? sum / float(inside) : (a.Center + b.Center) * 0.5f;
  out.push_back(MakeContact(point, bestAxis, -overlap));
}

bool IsSolid(const IVoxelCollisionSource& terrain, Vector3Int cell) { return terrain.IsSolid(cell); }

// Round shape against one solid cell, with the faces shared with solid neighbours removed.
void RoundCell(const CollisionShape& round, const IVoxelCollisionSource& terrain, Vector3Int cell, float offset,
               std::vector<ContactPoint>& out) {
  // Cell coordinates name the low corner, so the centre is half a unit further on each axis.
  const Vector3 center = cell.ToVector3() + Vector3{0.5f, 0.5f, 0.5f};
  const Vector3 half{0.5f, 0.5f, 0.5f};
  Vector3 onSegment, onBox;
  ClosestSegmentToBox(round.A - center, round.B - center, half, onSegment, onBox);
  Vector3 away = onSegment - onBox;
  if (away.SqrMagnitude() > 1e-12f) {
    for (int i = 0; i < 3; ++i) {
      if (away[i] == 0.0f) continue;
      Vector3Int neighbour = cell;
      (i == 0 ? neighbour.x : i == 1 ? neighbour.y : neighbour.z) += away[i] > 0.0f ? 1 : -1;
      // Dropping the part that points into a solid neighbour keeps seams in a flat floor from
      // tilting the normal. With a solid cell on the +x side, (0.3, 0.4, 0) becomes (0, 0.4, 0):
      // straight up at distance 0.4.
      if (IsSolid(terrain, neighbour)) away[i] = 0.0f;
    }
    const float distance = away.Magnitude();
    if (distance < 1e-6f) return;  // only internal faces face this point
    const float separation = distance - round.Radius;
    if (separation >= offset) return;
    const Vector3 normal = away / distance;
    // Subtracting the reduced vector puts the point on the plane of the open face, below the core
    // and not at the cell's edge.
    out.push_back(MakeContact(center + onSegment - away, normal, separation));
    return;
  }
  // Core inside the cell: leave through the shallowest open face.
  float bestDepth = Mathf::Infinity;
  Vector3 bestNormal;
  for (int i = 0; i < 3; ++i)
    for (int sign = -1; sign <= 1; sign += 2) {
      Vector3Int neighbour = cell;
      (i == 0 ? neighbour.x : i == 1 ? neighbour.y : neighbour.z) += sign;
      // Leaving through a face shared with another solid cell would only lead into that cell.
      if (IsSolid(terrain, neighbour)) continue;
      // The distance to the face on that side: at 0.3 along an axis it is 0.2 to the positive face
      // and 0.8 to the negative one.
      const float depth = 0.5f - onSegment[i] * float(sign);
      if (depth < bestDepth) {
        bestDepth = depth;
        bestNormal = Axis(i) * float(sign);
      }
    }
  // With all six neighbours solid there is no way out, and the cell adds no contact.
  if (bestDepth == Mathf::Infinity) return;
  const Vector3 facePoint = center + onSegment + bestNormal * bestDepth;
  out.push_back(MakeContact(facePoint, bestNormal, -bestDepth - round.Radius));
}

void BoxCell(const CollisionShape& box, const IVoxelCollisionSource& terrain, Vector3Int cell, float offset,
             std::vector<ContactPoint>& out) {
  const CollisionShape cellBox =
      CollisionShape::Box(cell.ToVector3() + Vector3{0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
  // BoxBox may add nothing, so the size is compared before back() is read; otherwise an earlier
  // cell's contact could be changed.
  const std::size_t before = out.size();
  BoxBox(box, cellBox, offset, out);
  if (out.size() == before) return;
  const Vector3 n = out.back().Normal;
  for (int i = 0; i < 3; ++i) {
    // Only a normal nearly along an axis stands for a cell face. At most one component can reach
    // 0.99, so the first match decides, and the contact is removed if a solid neighbour covers
    // that face.
    if (std::fabs(n[i]) < 0.99f) continue;
    Vector3Int neighbour = cell;
    (i == 0 ? neighbour.x : i == 1 ? neighbour.y : neighbour.z) += n[i] > 0.0f ? 1 : -1;
    if (IsSolid(terrain, neighbour)) out.pop_back();
    return;
  }
}

// Calls f for each solid cell that the shape's bounds touch once widened by margin, until f
// returns true.
template <class F>
void ForEachSolidCell(const CollisionShape& a, const IVoxelCollisionSource& terrain, float margin, F&& f) {
  Vector3 min, max;
  a.Bounds(min, max);
  // Rounding down, not towards zero, keeps negative coordinates right: -0.32 belongs to cell -1.
  const int x0 = Mathf::FloorToInt(min.x - margin), x1 = Mathf::FloorToInt(max.x + margin);
  const int y0 = Mathf::FloorToInt(min.y - margin), y1 = Mathf::FloorToInt(max.y + margin);
  const int z0 = Mathf::FloorToInt(min.z - margin), z1 = Mathf::FloorToInt(max.z + margin);
  for (int y = y0; y <= y1; ++y)
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        if (terrain.IsSolid({x, y, z}))
          if (f(Vector3Int{x, y, z})) return;
}

}  // namespace

void Generate(const CollisionShape& a, const CollisionShape& b, float contactOffset, std::vector<ContactPoint>& out) {
  using Kind = CollisionShape::Kind;
  if (a.What == Kind::Round && b.What == Kind::Round) return RoundRound(a, b, contactOffset, out);
  if (a.What == Kind::Round) return RoundBox(a, b, contactOffset, true, out);
  // RoundBox takes the round shape first, so the arguments are swapped and the flag restores the
  // direction of the normal.
  if (b.What == Kind::Round) return RoundBox(b, a, contactOffset, false, out);
  BoxBox(a, b, contactOffset, out);
}

void GenerateAgainstTerrain(const CollisionShape& a, const IVoxelCollisionSource& terrain, float contactOffset,
                            std::vector<ContactPoint>& out) {
  ForEachSolidCell(a, terrain, contactOffset, [&](Vector3Int cell) {
    if (a.What == CollisionShape::Kind::Round)
      RoundCell(a, terrain, cell, contactOffset, out);
    else
      BoxCell(a, terrain, cell, contactOffset, out);
    // False keeps the walk going, so each solid cell in range can add its contact.
    return false;
  });
}

bool OverlapsTerrain(const CollisionShape& a, const IVoxelCollisionSource& terrain) {
  bool found = false;
  ForEachSolidCell(a, terrain, 0.0f, [&](Vector3Int cell) {
    const CollisionShape cellBox =
        CollisionShape::Box(cell.ToVector3() + Vector3{0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
    std::vector<ContactPoint> contacts;
    // Uses the plain pair test, without the neighbour checks, so a shape buried deep in solid
    // cells still counts as overlapping. With offset 0, mere touching does not.
    Generate(a, cellBox, 0.0f, contacts);
    found = !contacts.empty();
    // The first overlap ends the walk.
    return found;
  });
  return found;
}

}  // namespace Stonemere::ContactGenerator
