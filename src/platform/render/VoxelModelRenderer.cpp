/*
 * Holds a grid of voxels and draws it as chunk-style meshes placed by the owner's transform.
 * SetVoxels and SetModel only store the grid and mark it dirty; Rebuild, run from LateUpdate, cuts
 * and meshes it through MeshVoxels and uploads the result; Draw then works from the uploaded
 * blocks alone. The visual table, shader and texture are borrowed from the scene's ChunkRenderer,
 * so without one there is nothing to mesh with or draw with.
 */
#include "platform/render/VoxelModelRenderer.h"

#include <map>
#include <tuple>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/ChunkGpuMesh.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/ChunkShader.h"
#include "platform/render/Renderer.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

// Takes the voxels but not the meshes or GPU buffers. Starting dirty makes the copy build its own
// on its next Rebuild.
VoxelModelRenderer::VoxelModelRenderer(const VoxelModelRenderer& other)
    : Component(other), Pivot(other.Pivot), Tint(other.Tint), _size(other._size), _voxels(other._voxels), _dirty(true) {}

// Unregisters here as well as in OnDisable, because the renderer is given a plain pointer to this
// object.
VoxelModelRenderer::~VoxelModelRenderer() {
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
}

void VoxelModelRenderer::OnEnable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->AddDrawer(this);
}

void VoxelModelRenderer::OnDisable() {
  if (Renderer* renderer = RendererOf(*this)) renderer->RemoveDrawer(this);
}

bool VoxelModelRenderer::SetVoxels(Vector3Int size, std::vector<Voxel> voxels) {
  // Negative sizes are refused before the casts, which would turn them into huge unsigned numbers.
  // A size with a zero in it and an empty vector passes, and gives an empty model.
  if (size.x < 0 || size.y < 0 || size.z < 0 || std::size_t(size.x) * std::size_t(size.y) * std::size_t(size.z) != voxels.size())
    return false;
  _size = size;
  _voxels = std::move(voxels);
  _dirty = true;
  return true;
}

void VoxelModelRenderer::SetModel(const ModelTemplate& model) {
  // Cells the template does not list keep the default voxel. When two cells share an index, the
  // later one wins.
  std::vector<Voxel> voxels(std::size_t(std::max(0, model.sizeX * model.sizeY * model.sizeZ)));
  for (const TemplateCell& cell : model.Cells) {
    if (cell.voxelIndex < 0 || std::size_t(cell.voxelIndex) >= voxels.size()) continue;
    Voxel& v = voxels[std::size_t(cell.voxelIndex)];
    v.Type = std::uint16_t(cell.Type);
    v.Tint = cell.finalColor;
    v.Opacity = 15;
  }
  SetVoxels({model.sizeX, model.sizeY, model.sizeZ}, std::move(voxels));
}

std::vector<std::pair<Vector3Int, ChunkMesh>> VoxelModelRenderer::MeshVoxels(Vector3Int size, const std::vector<Voxel>& voxels,
                                                                           const BlockVisualTable& visuals) {
  auto at = [&](int x, int y, int z) -> Voxel {
    // Reads past the model give a default voxel, which pads the last blocks: at size.x = 20 the
    // second block has 4 columns from the model and 12 of padding.
    if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) return {};
    return voxels[std::size_t(x + size.x * (z + size.z * y))];
  };
  // Cut the model into chunk-sized blocks so the world's mesher can take them.
  std::map<std::tuple<int, int, int>, std::unique_ptr<Chunk>> blocks;
  // Division rounded up: 16 cells make one block, 17 make two, and 0 make none.
  const int bx = (size.x + 15) / 16, by = (size.y + 15) / 16, bz = (size.z + 15) / 16;
  for (int y = 0; y < by; ++y)
    for (int z = 0; z < bz; ++z)
      for (int x = 0; x < bx; ++x) {
        auto chunk = std::make_unique<Chunk>(Vector3Int{x, y, z});
        for (int ly = 0; ly < 16; ++ly)
          for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) chunk->At(lx, ly, lz) = at(x * 16 + lx, y * 16 + ly, z * 16 + lz);
        // Blocks are all filled before the first is meshed, since meshing one also reads the
        // blocks around it.
        blocks[{x, y, z}] = std::move(chunk);
      }
  std::vector<std::pair<Vector3Int, ChunkMesh>> out;
  ChunkMesher mesher;
  ChunkNeighbourhood input;
  for (const auto& [key, chunk] : blocks) {
    std::array<const Chunk*, 27> around{};
    const Vector3Int c = chunk->Coord();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
          auto it = blocks.find({c.x + dx, c.y + dy, c.z + dz});
          // Slots run with x fastest, then z, then y, so the block itself lands in slot 9 + 3 + 1
          // = 13. Neighbours beyond the model are null.
          around[std::size_t((dy + 1) * 9 + (dz + 1) * 3 + (dx + 1))] = it == blocks.end() ? nullptr : it->second.get();
        }
    input.Gather(around);
    ChunkMesh mesh;
    mesher.Mesh(input, visuals, mesh);
    // Blocks without faces are dropped, so a position in the result says nothing about where the
    // block sits; its coordinate has to travel with the mesh.
    if (!mesh.Empty()) out.push_back({c, std::move(mesh)});
  }
  return out;
}

void VoxelModelRenderer::Rebuild() {
  ChunkRenderer* world = ChunkRendererOf(*this);
  const BlockVisualTable* visuals = world ? world->Visuals() : nullptr;
  // Without a visual table this returns with _dirty still set, so a later frame tries again.
  // Tables are compared by address: another table means meshing again even when the voxels are the
  // same.
  if (!visuals || (!_dirty && _meshedWith == visuals)) return;
  _dirty = false;
  _meshedWith = visuals;
  _meshes.clear();
  _blockCoords.clear();
  for (auto& [coord, mesh] : MeshVoxels(_size, _voxels, *visuals)) {
    _blockCoords.push_back(coord);
    _meshes.push_back(std::move(mesh));
  }
  _gpu.clear();
  ChunkShader* shader = world->Shader();
  Renderer* renderer = RendererOf(*this);
  // Without a shader or renderer the meshes stay on the CPU side, where QuadCount and Meshes still
  // work, and Draw returns early on the empty _gpu.
  if (shader && renderer)
    for (std::size_t i = 0; i < _meshes.size(); ++i) {
      Block block{_blockCoords[i], std::make_shared<ChunkGpuMesh>(renderer->Gpu())};
      // Uploads a copy, because _meshes must keep its own data for QuadCount and Meshes.
      block.Gpu->Upload(std::make_shared<ChunkMesh>(_meshes[i]), shader->QuadIndices());
      _gpu.push_back(std::move(block));
    }
}

int VoxelModelRenderer::QuadCount() const {
  int quads = 0;
  for (const ChunkMesh& mesh : _meshes) quads += mesh.QuadCount();
  return quads;
}

void VoxelModelRenderer::Draw(const FrameView& view, ScenePass pass) {
  if (pass == ScenePass::Overlay || _gpu.empty()) return;
  ChunkRenderer* world = ChunkRendererOf(*this);
  ChunkShader* shader = world ? world->Shader() : nullptr;
  if (!shader || !world->Texture()) return;
  const bool seeThrough = Tint.a < 0.999f;
  // A see-through model skips the opaque and cutout passes, and all its faces wait for the
  // transparent one.
  if (seeThrough && pass != ScenePass::Transparent) return;
  const Matrix4x4 model = GetTransform().LocalToWorldMatrix();
  Matrix4x4 rotationAndScale = model;
  // Clears the translation, leaving rotation and scale. Each block's position goes to SetChunk
  // instead, relative to the camera, which keeps the numbers small far from the origin.
  rotationAndScale.At(0, 3) = rotationAndScale.At(1, 3) = rotationAndScale.At(2, 3) = 0.0f;
  // `meshPass` picks which quads are drawn and `state` how they are drawn; they differ only for a
  // see-through model.
  auto drawPass = [&](MeshPass meshPass, MeshPass state) {
    shader->Begin(view, state, *world->Texture(), world->WaveAmplitude, true);
    shader->SetModel(rotationAndScale, Tint);
    for (const Block& block : _gpu) {
      if (block.Gpu->QuadCount(meshPass) == 0) continue;
      // Block corners are in model space, 16 cells apart: block 1 on x starts at Pivot.x + 16. The
      // full matrix, translation included, then takes the corner into the scene.
      const Vector3 corner = Pivot + Vector3{float(block.Coord.x * 16), float(block.Coord.y * 16), float(block.Coord.z * 16)};
      const Vector3 scene = model.MultiplyPoint3x4(corner);
      shader->SetChunk(scene - view.CameraPosition, scene);
      block.Gpu->Draw(meshPass);
    }
  };
  if (seeThrough) {
    for (MeshPass p : {MeshPass::Opaque, MeshPass::Cutout, MeshPass::Transparent}) drawPass(p, MeshPass::Transparent);
  } else if (pass == ScenePass::Opaque) {
    drawPass(MeshPass::Opaque, MeshPass::Opaque);
  } else if (pass == ScenePass::Cutout) {
    drawPass(MeshPass::Cutout, MeshPass::Cutout);
  } else {
    drawPass(MeshPass::Transparent, MeshPass::Transparent);
  }
}

}  // namespace Stonemere
