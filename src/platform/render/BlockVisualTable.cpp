#include "platform/render/BlockVisualTable.h"

namespace Stonemere {

BlockVisualTable::BlockVisualTable() : _flags(65536, 0) {}

void BlockVisualTable::Set(int type, const BlockVisual& visual) {
  if (type < 0 || type > 65535) return;
  if (type >= int(_visuals.size())) _visuals.resize(std::size_t(type) + 1);
  _visuals[std::size_t(type)] = visual;
  std::uint8_t flags = 0;
  if (visual.Kind != BlockVisual::Shape::None) flags |= Visible;
  if (visual.Occludes()) flags |= Occluder;
  else if (flags & Visible) flags |= Special;
  _flags[std::size_t(type)] = flags;
}

}  // namespace Stonemere
