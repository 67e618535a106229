#pragma once

namespace Stonemere {

class AdManager;
class BuildingShop;
class DataManager;
class InputControllerBase;
class UIManager;
struct BuildingFactory;

// The building shop screen, built into the world interface's screens and registered on its
// stack, with the play screen's button that opens it.
BuildingShop& BuildBuildingShop(UIManager& manager, const BuildingFactory& buildings);

// Gives the shop the player record, its adverts and sounds, and lets the keys open it.
void ConnectBuildingShop(BuildingShop& shop, UIManager& manager, DataManager* data, AdManager* ads,
                         InputControllerBase& keys);

}  // namespace Stonemere
