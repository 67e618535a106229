/*
 * Works out how each block type is drawn and condenses that into flag bits. Build resolves a
 * type's six textures in the atlas, picks its shape and pass, and stores the result through Set,
 * which derives the flags from the visual so that the two stay in step.
 */
#include "platform/render/BlockVisualTable.h"

#include <algorithm>

#include "platform/render/BlockTextureAtlas.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

BlockVisualTable::BlockVisualTable() : _flags(65536, 0) {}

void BlockVisualTable::Set(int type, const BlockVisual& visual) {
  if (type < 0 || type > 65535) return;
  // Types skipped by the growth get default visuals of shape None, matching their zero flags.
  if (type >= int(_visuals.size())) _visuals.resize(std::size_t(type) + 1);
  _visuals[std::size_t(type)] = visual;
  std::uint8_t flags = 0;
  if (visual.Kind != BlockVisual::Shape::None) flags |= Visible;
  // An opaque cube ends up with 1 + 2 = 3, a cutout cube with 1 + 4 = 5 and water with 1 + 4 + 8 =
  // 13.
  if (visual.Occludes()) flags |= Occluder;
  else if (flags & Visible) flags |= Special;
  if (visual.Kind == BlockVisual::Shape::Water) flags |= Water;
  _flags[std::size_t(type)] = flags;
}

BlockVisualTable BlockVisualTable::Build(const BlockTypeList& types, const BlockTextureAtlas& atlas, Color32 ghostTint,
                                         std::vector<std::string>* missing) {
  BlockVisualTable table;
  for (int index = 0; index < types.Count(); ++index) {
    const BlockType& type = types.At(index);
    BlockVisual visual;
    if (type.Kind == RenderKind::None) {
      table.Set(index, visual);
      continue;
    }
    TextureAlpha alpha = TextureAlpha::Opaque;
    for (int face = 0; face < CubeFaceCount; ++face) {
      const std::string& name = type.Textures[std::size_t(face)];
      if (!name.empty() && !atlas.Has(name) && missing && std::find(missing->begin(), missing->end(), name) == missing->end())
        missing->push_back(name);
      const int layer = atlas.Layer(name);
      visual.Layers[std::size_t(face)] = std::uint16_t(layer);
      // Relies on the order Opaque, Cutout, Blended in TextureAlpha: a single blended face makes
      // the whole block blended.
      alpha = std::max(alpha, atlas.Alpha(layer));
    }
    switch (type.Kind) {
      case RenderKind::Water:
        visual.Kind = BlockVisual::Shape::Water;
        visual.Pass = MeshPass::Transparent;
        break;
      case RenderKind::Cross:
        visual.Kind = BlockVisual::Shape::Cross;
        visual.Pass = MeshPass::Cutout;
        break;
      default:
        visual.Kind = BlockVisual::Shape::Cube;
        // Translucent wins over the textures' alpha. A type that is not fully opaque goes to
        // Cutout even when its textures are opaque.
        if (type.Translucent) {
          visual.Pass = MeshPass::Transparent;
          visual.Tint = ghostTint;
        } else if (type.IsFullyOpaque() && alpha == TextureAlpha::Opaque) {
          visual.Pass = MeshPass::Opaque;
        } else {
          visual.Pass = alpha == TextureAlpha::Blended ? MeshPass::Transparent : MeshPass::Cutout;
        }
    }
    table.Set(index, visual);
  }
  return table;
}

}  // namespace Stonemere
