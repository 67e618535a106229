#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/GpuCommands.h"
#include "platform/ui/Sprite.h"
#include "platform/voxel/Voxel.h"

namespace Stonemere {

class ChunkRenderer;
class ModelTemplate;
class BlockTypeList;

// Interface pictures drawn by the renderer at start-up: a small isometric cube for every
// block item and a thumbnail of every building model, all in one texture. Requests can be
// made at any time; the renderer draws the waiting ones before its next frame, with the
// active chunk renderer's textures. Headless nothing is drawn and no sprite is found.
class IconAtlas {
 public:
  static constexpr int IconSize = 64;
  static constexpr int Columns = 16;
  static constexpr int Capacity = Columns * Columns;

  explicit IconAtlas(GpuCommands& gpu) : _gpu(gpu) {}
  IconAtlas(const IconAtlas&) = delete;
  IconAtlas& operator=(const IconAtlas&) = delete;
  ~IconAtlas();

  // A block icon: one voxel of the block type, seen from above at an angle.
  void RequestBlock(const std::string& name, int blockType);
  // With `types`, ghost cells are drawn as the real block they stand for.
  void RequestModel(const std::string& name, const ModelTemplate& model, const BlockTypeList* types = nullptr);
  void RequestVoxels(const std::string& name, Vector3Int size, std::vector<Voxel> voxels);

  // Makes the texture the icons are drawn into. It runs where the GL context is current now,
  // before any render thread starts, because the interface needs the texture's name.
  bool Init();
  // Draws the waiting icons (GPU) with the textures and visuals of `world` (nothing without
  // one). Returns how many were drawn.
  int DrawPending(ChunkRenderer* world);
  int PendingCount() const { return int(_pending.size()); }

  // The picture of that name (a texture sprite), or null until it has been drawn.
  const Sprite* Find(std::string_view name) const;
  int Count() const { return int(_sprites.size()); }

 private:
  struct Request {
    std::string Name;
    Vector3Int Size;
    std::vector<Voxel> Voxels;
  };
  void DrawIcon(ChunkRenderer& world, const Request& request, int slot);

  GpuCommands& _gpu;
  std::vector<Request> _pending;
  std::unordered_map<std::string, std::unique_ptr<Sprite>> _sprites;
  std::unordered_map<std::string, int> _slots;
  int _nextSlot = 0;
  unsigned _framebuffer = 0, _texture = 0, _depth = 0;
};

}  // namespace Stonemere
