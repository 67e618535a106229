/*
 * Sums mining hits per cell under a packed key, where a missing entry means no damage.
 */
#include "platform/voxel/MiningDamage.h"

#include "platform/voxel/BlockType.h"
#include "platform/voxel/CellKey.h"

namespace Stonemere {

bool MiningDamage::CanMine(const BlockType& type) { return !type.IsBedrock && !type.ForAutoBuilding && !type.IsWater; }

bool MiningDamage::Add(Vector3Int cell, const BlockType& type, float damage) {
  // A first hit creates the entry at 0. Breaking does not remove it; that takes a call to Forget.
  float& total = _damage[PackCell(cell)];
  total += damage;
  return total >= type.Resistance;
}

float MiningDamage::Of(Vector3Int cell) const {
  const auto it = _damage.find(PackCell(cell));
  return it == _damage.end() ? 0.0f : it->second;
}

void MiningDamage::Forget(Vector3Int cell) { _damage.erase(PackCell(cell)); }

}  // namespace Stonemere
