#pragma once
#include <memory>

#include "platform/render/GpuCommands.h"

namespace Stonemere {

class BlockTextureAtlas;

// The block atlas on the GPU: one array layer per face texture, mipmapped per layer, sharp
// (nearest) up close and smoothly filtered in the distance.
class GlTextureArray {
 public:
  explicit GlTextureArray(GpuCommands& gpu) : _gpu(gpu) {}
  GlTextureArray(const GlTextureArray&) = delete;
  GlTextureArray& operator=(const GlTextureArray&) = delete;
  ~GlTextureArray();

  void Upload(std::shared_ptr<const BlockTextureAtlas> atlas);
  // Binds the texture to a unit: a GL command, recorded like every other.
  void Bind(int unit) const;

 private:
  GpuCommands& _gpu;
  SharedGpuName _texture = std::make_shared<GpuName>();
};

}  // namespace Stonemere
