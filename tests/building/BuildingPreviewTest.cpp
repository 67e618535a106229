#include <gtest/gtest.h>

#include "building/BuildingPreview.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {
namespace {

ModelTemplate Box(int sizeX, int sizeY, int sizeZ, int offsetY = 0) {
  ModelTemplate model;
  model.sizeX = sizeX, model.sizeY = sizeY, model.sizeZ = sizeZ, model.offsetY = offsetY;
  return model;
}

// The origin a building gets for the voxel centre the preview is anchored on: the footprint is
// centred on the anchor's column whichever way it is turned, its floor is the anchor's cell
// (raised by the model's offsetY).
TEST(BuildingPreviewTest, TheOriginCentresTheTurnedFootprintOnTheAnchor) {
  struct Case {
    int sizeX, sizeZ, offsetY, rotation;
    Vector3d expected;
  } cases[] = {
      {4, 4, 0, 0, {8, 20, 8}},     {4, 4, 0, 90, {8, 20, 12}},  {4, 4, 0, 180, {12, 20, 12}},
      {4, 4, 0, 270, {12, 20, 8}},  {3, 5, 0, 0, {9, 20, 8}},    {3, 5, 0, 90, {8, 20, 11}},
      {4, 4, 2, 0, {8, 22, 8}},     {4, 4, 0, 45, {8, 20, 8}},
  };
  for (const Case& c : cases) {
    const ModelTemplate model = Box(c.sizeX, 3, c.sizeZ, c.offsetY);
    const Vector3d origin = BuildingPreview::PlacementOrigin({10.5, 20.5, 10.5}, model, c.rotation);
    EXPECT_EQ(origin, c.expected) << c.sizeX << "x" << c.sizeZ << " offsetY " << c.offsetY << " at " << c.rotation;
  }
}

}  // namespace
}  // namespace Stonemere
