#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/BlockVisual.h"

namespace Stonemere {

class BlockTypeList;
class BlockTextureAtlas;

// The mesher's view of every block type, indexed by a voxel's type index. Unknown indices
// draw nothing. Besides the visuals it keeps one flag byte per possible index, so the mesher's
// inner loops look a type up without a bounds check.
class BlockVisualTable {
 public:
  static constexpr std::uint8_t Visible = 1;
  static constexpr std::uint8_t Occluder = 2;
  static constexpr std::uint8_t Special = 4;  // visible but not an opaque cube: meshed one by one
  static constexpr std::uint8_t Water = 8;    // hides the faces of water next to it

  BlockVisualTable();
  // The visuals of the world's block types: textures by name from the atlas, the pass from
  // the type's opacity and its textures' alpha; ghost blocks are blended with `ghostTint`.
  // Texture names the atlas lacks are listed in `missing` (each once).
  static BlockVisualTable Build(const BlockTypeList& types, const BlockTextureAtlas& atlas, Color32 ghostTint,
                                std::vector<std::string>* missing = nullptr);

  void Set(int type, const BlockVisual& visual);
  const BlockVisual& At(int type) const {
    return type >= 0 && type < int(_visuals.size()) ? _visuals[std::size_t(type)] : _none;
  }
  std::uint8_t Flags(std::uint16_t type) const { return _flags[type]; }
  // The visual of a type whose flags are not zero, without the range check of At.
  const BlockVisual& Known(std::uint16_t type) const { return _visuals[type]; }
  int Count() const { return int(_visuals.size()); }

 private:
  std::vector<BlockVisual> _visuals;
  std::vector<std::uint8_t> _flags;
  BlockVisual _none;
};

}  // namespace Stonemere
