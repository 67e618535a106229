#pragma once
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/CollisionShape.h"
#include "platform/physics/IVoxelCollisionSource.h"

namespace Stonemere::ContactGenerator {

// Contacts of shape a against shape b closer than contactOffset. Normals point from b towards
// a; points lie on b's surface. Collider fields are left for the caller.
void Generate(const CollisionShape& a, const CollisionShape& b, float contactOffset, std::vector<ContactPoint>& out);

// Contacts of a shape against the solid cells of the voxel terrain. Faces between two solid
// cells do not exist for collision, so walls and floors give exact face normals and seams
// between cells give no bumps.
void GenerateAgainstTerrain(const CollisionShape& a, const IVoxelCollisionSource& terrain, float contactOffset,
                            std::vector<ContactPoint>& out);

// Whether the shape overlaps any solid cell (used by overlap queries).
bool OverlapsTerrain(const CollisionShape& a, const IVoxelCollisionSource& terrain);

}  // namespace Stonemere::ContactGenerator
