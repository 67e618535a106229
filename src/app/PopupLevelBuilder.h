#pragma once

namespace Stonemere {

class AdManager;
class DataManager;
class FreeGem;
class GameObject;
class Label;
class PopupLevel;
class RectTransform;
class Transform;
class UIStack;
struct GameCatalogs;
struct PlayHud;

// The level-up popup, registered in the HUD's screen stack and opened by the data manager when
// the player's level has risen. `ratingPanel` (may be null) is asked once closing it at level 2.
PopupLevel& BuildPopupLevel(const PlayHud& hud, DataManager& data, const GameCatalogs& catalogs, AdManager* ads,
                            UIStack* ratingPanel);

// A parent of small coin (or gem) pictures under `root`, hidden until they fly to a counter.
GameObject& BuildFlyingIcons(Transform& root, const char* name, const char* sprite);
// The icon beside a HUD counter's text: where flying coins and gems land.
RectTransform* CounterIcon(const Label* counterText);

// The free-gem button on the play screen, below the gem counter.
FreeGem& BuildFreeGem(const PlayHud& hud, AdManager* ads);

}  // namespace Stonemere
