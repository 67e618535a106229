/*
 * Checks that one VoxelHighlights keeps its state between calls. A hit shows the voxel outline and
 * a later miss hides it; the model highlight is made once, then moved, hidden and shown again. The
 * second test changes the global FloatingOrigin pivot, so it sets it back to zero at its end for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/ModelHighlightView.h"
#include "platform/voxel/VoxelHighlights.h"
#include "support/EngineTest.h"

namespace Stonemere {
namespace {

using VoxelHighlightsTest = Testing::EngineTest;

TEST_F(VoxelHighlightsTest, AMissHidesTheOutline) {
  VoxelHighlights highlights;
  VoxelHit hit;
  hit.VoxelIndex = 7;
  hit.Cell = {3, -2, 5};
  highlights.HighlightVoxel(hit, Color{1, 0, 0, 1}, 0.05f);
  ASSERT_TRUE(highlights.CurrentVoxelHighlight().Visible);
  highlights.HighlightVoxel(VoxelHit{}, Color{1, 0, 0, 1}, 0.05f);
  EXPECT_FALSE(highlights.CurrentVoxelHighlight().Visible);
}

TEST_F(VoxelHighlightsTest, TheModelHighlightIsOneSceneObjectReusedAndMovedWithTheOrigin) {
  FloatingOrigin::SetPivot({32, 0, -16});
  VoxelHighlights highlights;
  ModelTemplate model;
  EXPECT_EQ(highlights.ModelHighlight(nullptr, model, {}, 0.0f, Color{}), nullptr);  // nowhere to make it

  GameObject* first = highlights.ModelHighlight(&scene(), model, {1, 2, 3}, 90.0f, Color{0, 1, 0, 0.5f});
  ASSERT_NE(first, nullptr);
  GameObject* second = highlights.ModelHighlight(nullptr, model, {10, 20, 30}, 0.0f, Color{0, 1, 0, 0.5f});
  EXPECT_EQ(second, first);  // no scene needed once it exists
  const ModelHighlightView* view = first->GetComponent<ModelHighlightView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->WorldOrigin.x, 10.0);
  EXPECT_EQ(first->GetTransform().Position().x, 42.0f);
  // Scene position is world position plus pivot: 10 + 32 = 42 on x and 30 - 16 = 14 on z, while
  // the view keeps the unshifted 10.
  EXPECT_EQ(first->GetTransform().Position().z, 14.0f);

  highlights.HideModelHighlight();
  ASSERT_FALSE(first->ActiveSelf());
  EXPECT_EQ(highlights.ModelHighlight(&scene(), model, {}, 0.0f, Color{}), first);
  EXPECT_TRUE(first->ActiveSelf());
  FloatingOrigin::SetPivot({});
}

}  // namespace
}  // namespace Stonemere
