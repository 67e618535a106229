/*
 * Gives a small model to a renderer, steps the engine so that it is meshed, and then counts the
 * faces and reads the tint. The fixture first creates a world whose chunk renderer holds the look
 * of block 3, the only block the models use.
 */
#include <gtest/gtest.h>

#include "platform/render/ChunkRenderer.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/ModelTemplate.h"
#include "render/MeshCounting.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

class VoxelModelRendererTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    auto table = std::make_shared<BlockVisualTable>();
    BlockVisual cube;
    cube.Kind = BlockVisual::Shape::Cube;
    table->Set(3, cube);
    Create("World").AddComponent<ChunkRenderer>().SetAppearance(table, std::make_shared<BlockTextureAtlas>());
  }
};

TEST_F(VoxelModelRendererTest, AModelIsMeshedAcrossItsBlocksWithItsCellColours) {
  // A 20 × 1 × 1 bar crosses a block border: still one bar of 2 + 4 × 20 faces.
  ModelTemplate bar;
  bar.sizeX = 20;
  bar.sizeY = bar.sizeZ = 1;
  for (int x = 0; x < 20; ++x) bar.Cells.push_back({x, 3, "Stone", Color32{200, 10, 10, 255}});
  bar.Cells.push_back({25, 3, "Stone", {}});  // outside the model: ignored
  auto& view = Create("Bar").AddComponent<VoxelModelRenderer>();
  view.SetModel(bar);
  Step();
  int faces = 0;
  // The bar has 2 end faces and 4 sides of 20, so 82. A wall left inside at the block border would
  // add faces, and meshing the stray cell at x = 25 would too.
  for (const ChunkMesh& mesh : view.Meshes()) faces += Testing::FacesCovered(mesh);
  EXPECT_EQ(faces, 2 + 4 * 20);
  ASSERT_EQ(view.Meshes().size(), 2u);
  EXPECT_EQ(view.Meshes()[0].Of(MeshPass::Opaque)[0].Tint, (Color32{200, 10, 10, 255}));
  // Changing the voxels meshes again.
  EXPECT_TRUE(view.SetVoxels({1, 1, 1}, {Voxel{3, 15, 0, {}}}));
  // A size of 2 × 1 × 1 needs two voxels and gets one, so it is refused. The single cube set
  // before stays, hence 6 quads below.
  EXPECT_FALSE(view.SetVoxels({2, 1, 1}, {Voxel{3, 15, 0, {}}}));
  Step();
  EXPECT_EQ(view.QuadCount(), 6);
}

}  // namespace
}  // namespace Stonemere
