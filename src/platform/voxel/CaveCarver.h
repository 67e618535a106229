#pragma once
#include "platform/math/Vector3.h"

namespace Stonemere {

class Chunk;

// Marks cave space in a new chunk with the "hole" marker before the terrain paints it:
// winding tunnels where two 3-D noise fields both come near zero. Where a tunnel meets the
// ground the terrain keeps the hole open, which makes the cave entrances.
class CaveCarver {
 public:
  bool Enabled = true;
  float Scale = 28.0f;       // world units per noise period
  float Thickness = 0.075f;  // how near zero both fields must be
  int MinY = -40;            // no caves below (keeps the floor whole)
  int MaxY = 70;             // nor above
  int Seed = 0;

  void Carve(Chunk& chunk) const;
  // Whether Carve marks this cell (world coordinates) as cave space, without a chunk: the
  // same lattice and interpolation, one cell at a time.
  bool IsCave(Vector3Int cell) const;

 private:
  static constexpr int Step = 4;  // the fields are sampled every Step voxels and interpolated
  float FieldA(int x, int y, int z) const;
  float FieldB(int x, int y, int z) const;
};

}  // namespace Stonemere
