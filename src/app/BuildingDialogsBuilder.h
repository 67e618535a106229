#pragma once
#include <string>

namespace Stonemere {

class AdManager;
class BuildingProgressBar;
class BuildingSites;
class CompleteBuilding;
class DataManager;
class FinishBuilding;
class KeyboardMouseController;
class MiniMap;
class PlayerActions;
class RemoveBuilding;
class UIManager;
struct BuildingFactory;
struct PlayHud;

// The screens around a building's life (pay to finish, completed, remove), the mini-map overlay
// and the HUD's bar of the building under construction.
struct BuildingDialogs {
  // For looking at one (--show-dialog): "complete", "finish", "remove" or "map" opens it once
  // the home screen is up, "progress" shows the HUD's bar at 12 of 40 cells; empty, none.
  static inline std::string PreviewOnStart;

  UIManager* Manager = nullptr;  // the screen stack they are registered with
  FinishBuilding* Finish = nullptr;
  CompleteBuilding* Complete = nullptr;
  RemoveBuilding* Remove = nullptr;
  MiniMap* Map = nullptr;
  BuildingProgressBar* Progress = nullptr;

  // Builds them into the world interface of `hud` and registers the four screens after the
  // ones already registered.
  static BuildingDialogs Build(const PlayHud& hud, const BuildingFactory& buildings);
  // Links them to the player and its building code, the keys (M for the mini-map, the
  // progress reports), the data manager's rating request and the adverts (`ads` may be null).
  void Connect(PlayerActions& player, BuildingSites& sites, KeyboardMouseController& keys, DataManager& data,
               AdManager* ads) const;

 private:
  void AddPreview(PlayerActions& player) const;
};

}  // namespace Stonemere
