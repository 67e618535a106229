#pragma once
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"

namespace Stonemere {

class ModelHighlightView;
class VoxelWorld;

// Draws the world's highlights: the outline of the voxel under the pointer, and every model
// highlight (the translucent copy of a building the world hands out) as a see-through voxel
// model in its colour.
class HighlightRenderer : public Component, public SceneDrawer {
 public:
  HighlightRenderer() = default;
  HighlightRenderer(const HighlightRenderer&) : Component() {}
  ~HighlightRenderer() override;

  // The outline's width in screen pixels for a highlight's edge width, in the game's shader
  // style where 10 is a thin line (3 pixels); never under one pixel.
  static float OutlinePixels(float edgeWidth) { return std::max(1.0f, edgeWidth * 0.3f); }

  // The world whose voxel highlight is outlined; ChunkRenderer::UseWorld sets it.
  VoxelWorld* World = nullptr;

  void OnEnable() override;
  void OnDisable() override;
  // Gives each model highlight a voxel model renderer that follows its model and colour.
  void LateUpdate() override;
  void Draw(const FrameView& view, ScenePass pass) override;

 private:
  struct Seen {
    const void* Cells = nullptr;
    std::size_t Count = 0;
  };
  std::unique_ptr<GlProgram> _program;  // made with the renderer's queue on the first draw
  SharedGpuName _vertexArray = std::make_shared<GpuName>(), _buffer = std::make_shared<GpuName>();
  bool _tried = false;
  bool _built = false;  // the outline's program and cube are made (or on their way)
  std::unordered_map<const ModelHighlightView*, Seen> _models;
};

}  // namespace Stonemere
