#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/ChunkMesh.h"
#include "platform/render/FrameView.h"
#include "platform/voxel/Voxel.h"

namespace Stonemere {

class ChunkGpuMesh;
class ModelTemplate;
class BlockVisualTable;

// Draws a voxel model (arms, bodies, enemies, markers, building previews) with its scene
// object's transform, meshed like the world: same textures, culling and occlusion. The
// model is cut into 16³ blocks, meshed on the main thread when it changes (models are small
// and change rarely). A see-through Tint draws it with the transparent pass.
class VoxelModelRenderer : public Component, public SceneDrawer {
 public:
  VoxelModelRenderer() = default;
  VoxelModelRenderer(const VoxelModelRenderer& other);
  ~VoxelModelRenderer() override;

  // Voxels indexed x + size.x * (z + size.z * y), like model templates. False (nothing
  // changes) when the count does not match the size.
  bool SetVoxels(Vector3Int size, std::vector<Voxel> voxels);
  // The cells of a model template, each with its block type and colour.
  void SetModel(const ModelTemplate& model);
  Vector3Int Size() const { return _size; }

  Vector3 Pivot;  // where the model's corner cell (0, 0, 0) sits, in the object's local space
  Color Tint = Color::White();

  // Meshes voxels laid out like a model (x + size.x * (z + size.z * y)), one mesh per 16³
  // block that has faces, with the block's coordinates.
  static std::vector<std::pair<Vector3Int, ChunkMesh>> MeshVoxels(Vector3Int size, const std::vector<Voxel>& voxels,
                                                                  const BlockVisualTable& visuals);

  int QuadCount() const;
  // The meshes of the model's blocks (kept headless as on the GPU), for tests.
  const std::vector<ChunkMesh>& Meshes() const { return _meshes; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Rebuild(); }
  // Meshes again if the voxels or the block appearance changed.
  void Rebuild();
  void Draw(const FrameView& view, ScenePass pass) override;

 private:
  struct Block {
    Vector3Int Coord;
    std::shared_ptr<ChunkGpuMesh> Gpu;
  };

  Vector3Int _size;
  std::vector<Voxel> _voxels;
  bool _dirty = false;
  const void* _meshedWith = nullptr;  // the visual table the meshes were made with
  std::vector<ChunkMesh> _meshes;
  std::vector<Vector3Int> _blockCoords;
  std::vector<Block> _gpu;
};

}  // namespace Stonemere
