#pragma once

namespace Stonemere {

class BlockTextureAtlas;

// The block atlas on the GPU: one array layer per face texture, mipmapped per layer, sharp
// (nearest) up close and smoothly filtered in the distance.
class GlTextureArray {
 public:
  GlTextureArray() = default;
  GlTextureArray(const GlTextureArray&) = delete;
  GlTextureArray& operator=(const GlTextureArray&) = delete;
  ~GlTextureArray();

  void Upload(const BlockTextureAtlas& atlas);
  void Bind(int unit) const;
  unsigned Id() const { return _texture; }

 private:
  unsigned _texture = 0;
};

}  // namespace Stonemere
