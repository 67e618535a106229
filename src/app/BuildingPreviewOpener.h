#pragma once
#include <optional>

#include "app/CatalogBuildingPick.h"
#include "platform/engine/Component.h"

namespace Stonemere {

// For looking at the placement preview (--preview-building): whenever the world's play screen
// is on top and no preview runs, opens the preview on one catalog building, as the shop's build
// button would. Lives in the scene kept across loads.
class BuildingPreviewOpener : public Component {
 public:
  int CatalogId = 0;

  void Update() override;

 private:
  std::optional<CatalogBuildingPick> _pick;
};

}  // namespace Stonemere
