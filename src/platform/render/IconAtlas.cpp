/*
 * Renders small voxel models off screen, each into its own square of one shared texture, and keeps
 * a named sprite for it. Requests only queue voxels; DrawPending later gives each name a slot,
 * lets DrawIcon mesh and draw it with the chunk renderer's shader, and empties the queue. With a
 * render thread Init has to come first, since DrawPending cannot make the target then.
 */
#include "platform/render/IconAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ChunkGpuMesh.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/ChunkShader.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"

namespace Stonemere {

IconAtlas::~IconAtlas() {
  if (!_framebuffer) return;
  // The names are copied into the command, so it does not need the atlas when it runs.
  _gpu.Release([framebuffer = _framebuffer, texture = _texture, depth = _depth] {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &depth);
  });
}

void IconAtlas::RequestBlock(const std::string& name, int blockType) {
  Voxel v;
  v.Type = std::uint16_t(std::clamp(blockType, 0, 65535));
  v.Opacity = 15;
  RequestVoxels(name, {1, 1, 1}, {v});
}

// Spreads the template's list of cells over a full box of voxels. Places without a cell keep a
// default voxel, and of two cells with the same index the later one wins.
void IconAtlas::RequestModel(const std::string& name, const ModelTemplate& model, const BlockTypeList* types) {
  std::vector<Voxel> voxels(std::size_t(std::max(0, model.sizeX * model.sizeY * model.sizeZ)));
  for (const TemplateCell& cell : model.Cells) {
    if (cell.voxelIndex < 0 || std::size_t(cell.voxelIndex) >= voxels.size()) continue;
    Voxel& v = voxels[std::size_t(cell.voxelIndex)];
    int type = cell.Type;
    // The replacement is followed one step only, and only when it is a valid type itself;
    // otherwise the cell keeps its own.
    if (types && types->IsValid(type) && types->At(type).ForAutoBuilding && types->IsValid(types->At(type).ReplacementType))
      type = types->At(type).ReplacementType;
    v.Type = std::uint16_t(std::max(0, type));
    v.Tint = cell.finalColor;
  }
  RequestVoxels(name, {model.sizeX, model.sizeY, model.sizeZ}, std::move(voxels));
}

void IconAtlas::RequestVoxels(const std::string& name, Vector3Int size, std::vector<Voxel> voxels) {
  // A size that disagrees with the voxel count is dropped silently: {2, 3, 4} needs exactly 24.
  if (std::size_t(std::max(0, size.x * size.y * size.z)) != voxels.size()) return;
  _pending.push_back({name, size, std::move(voxels)});
}

const Sprite* IconAtlas::Find(std::string_view name) const {
  auto it = _sprites.find(std::string(name));
  return it == _sprites.end() ? nullptr : it->second.get();
}

bool IconAtlas::Init() {
  if (_framebuffer) return true;
  constexpr int side = IconSize * Columns;
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, side, side);
  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete) Log::Error("Cannot make the icon texture: the frame buffer is incomplete");
  return complete;
}

// Until the world has its shader, texture and visuals the requests stay queued, so a later call
// can still draw them.
int IconAtlas::DrawPending(ChunkRenderer* world) {
  if (_pending.empty() || !world || !world->Shader() || !world->Texture() || !world->Visuals()) return 0;
  // With a render thread the target was made in Init or not at all.
  if (!_framebuffer && (_gpu.Deferred() || !Init())) {
    _pending.clear();
    return 0;
  }
  _gpu.Run([framebuffer = _framebuffer] {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the icon keeps its true coverage: a half transparent face
    // on the cleared square leaves alpha 0.5, where GL_SRC_ALPHA would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  });
  int drawn = 0;
  for (const Request& request : _pending) {
    auto slot = _slots.find(request.Name);
    // A name drawn before is painted again in its old slot, which works even when all 256 slots
    // are taken and new names are skipped.
    int index = slot != _slots.end() ? slot->second : _nextSlot;
    if (slot == _slots.end()) {
      if (_nextSlot >= Capacity) {
        Log::Warning("No room for the icon \"" + request.Name + "\": the icon texture is full");
        continue;
      }
      _slots[request.Name] = _nextSlot++;
    }
    DrawIcon(*world, request, index);
    ++drawn;
  }
  _pending.clear();
  _gpu.Run([] {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  });
  return drawn;
}

void IconAtlas::DrawIcon(ChunkRenderer& world, const Request& request, int slot) {
  ChunkShader* shader = world.Shader();
  // Slots fill row by row: slot 18 is column 2 of row 1, so its square starts at pixel (128, 64).
  const int col = slot % Columns, row = slot / Columns;
  _gpu.Run([col, row] {
    glViewport(col * IconSize, row * IconSize, IconSize, IconSize);
    // glClear ignores the viewport; without the scissor box it would wipe the other icons too.
    glScissor(col * IconSize, row * IconSize, IconSize, IconSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  });

  // An isometric view of the model's centre, sized to its diagonal.
  const Vector3 centre{request.Size.x * 0.5f, request.Size.y * 0.5f, request.Size.z * 0.5f};
  // Half the diagonal encloses the model however it is turned. A 3 x 4 x 12 model gets radius 6.5
  // and a camera 26 away, so it lies between depths 19.5 and 32.5, within the clip range of 0.1 to
  // 52.
  const float radius = std::max(0.5f, Vector3{float(request.Size.x), float(request.Size.y), float(request.Size.z)}.Magnitude() * 0.5f);
  const Quaternion rotation = Quaternion::Euler(30.0f, -45.0f, 0.0f);
  FrameView view;
  view.CameraPosition = centre - rotation * Vector3::Forward() * (radius * 4.0f);
  // This view has its eye at the origin, so each block's corner is passed to SetChunk relative to
  // the camera.
  view.RelativeViewProjection = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.1f, radius * 8.0f) *
                                Matrix4x4::View(Vector3::Zero(), rotation);
  view.Fog = {1e12f, 1.0f};
  // Each block's mesh goes up once and is drawn in every pass it has faces in.
  std::vector<std::pair<Vector3, std::unique_ptr<ChunkGpuMesh>>> blocks;
  for (auto& [coord, mesh] : VoxelModelRenderer::MeshVoxels(request.Size, request.Voxels, *world.Visuals())) {
    auto gpu = std::make_unique<ChunkGpuMesh>(_gpu);
    gpu->Upload(std::make_shared<ChunkMesh>(std::move(mesh)), shader->QuadIndices());
    blocks.emplace_back(Vector3{float(coord.x * 16), float(coord.y * 16), float(coord.z * 16)}, std::move(gpu));
  }
  // Transparent faces come last and write no depth: solid faces hide them, but they do not cut
  // each other out.
  for (MeshPass pass : {MeshPass::Opaque, MeshPass::Cutout, MeshPass::Transparent}) {
    _gpu.Run([pass] { glDepthMask(pass == MeshPass::Transparent ? GL_FALSE : GL_TRUE); });
    shader->Begin(view, pass, *world.Texture(), 0.0f);
    for (const auto& [corner, gpu] : blocks) {
      if (gpu->QuadCount(pass) == 0) continue;
      shader->SetChunk(corner - view.CameraPosition, corner);
      gpu->Draw(pass);
    }
  }
  _gpu.Run([] {
    // Depth writing must be on again before the next icon, because glClear leaves the depth buffer
    // untouched while the mask is off.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  });

  // Corners become fractions of the 1024 pixel texture: slot 18 runs from (0.125, 0.125) to
  // (0.1875, 0.0625).
  constexpr float side = float(IconSize * Columns);
  auto sprite = std::make_unique<Sprite>();
  sprite->Name = request.Name;
  sprite->Shape = SpriteShape::Texture;
  sprite->Texture = reinterpret_cast<void*>(std::uintptr_t(_texture));
  // Frame buffer rows run bottom up; the interface samples top down.
  sprite->UvMin = {float(col * IconSize) / side, float((row + 1) * IconSize) / side};
  sprite->UvMax = {float((col + 1) * IconSize) / side, float(row * IconSize) / side};
  _sprites[request.Name] = std::move(sprite);
}

}  // namespace Stonemere
