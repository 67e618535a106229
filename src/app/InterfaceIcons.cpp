/*
 * Walks the shared item and building catalogs once and asks the renderer to make a picture for
 * each block item and modelled building that names an icon the renderer cannot find yet.
 */
#include "app/InterfaceIcons.h"

#include "data/GameCatalogs.h"
#include "platform/render/Renderer.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

void RequestInterfaceIcons(const BlockTypeList& types, Renderer* renderer) {
  const GameCatalogs* catalogs = GameCatalogs::Shared();
  // A headless renderer gets no requests, and without catalogs there are no icon names to ask for.
  if (!renderer || renderer->IsHeadless() || !catalogs) return;
  for (const Item& item : catalogs->Items.ItemDatas)
    if (item.TypeItem == TypeItem::Block && !item.Icon.empty() && !renderer->Icons().Find(item.Icon))
      renderer->Icons().RequestBlock(item.Icon, types.Find(item.voxelDefinition));
  for (const BuildingData& building : catalogs->Buildings.BuildingDatas)
    if (building.ModelDefinition && !building.Icon.empty() && !renderer->Icons().Find(building.Icon))
      renderer->Icons().RequestModel(building.Icon, *building.ModelDefinition, &types);
}

}  // namespace Stonemere
