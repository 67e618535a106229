/*
 * Builds the level-up popup and the free-gem button from UI factory parts and wires them to the
 * HUD, the data manager and the adverts. BuildPopupLevel makes the screen inactive, lets the panel
 * helpers fill the popup's fields, then puts it on the screen stack and hands the data manager a
 * link to it. BuildFlyingIcons and CounterIcon supply the two ends of a reward's flight: the
 * pictures that move and the HUD icon they head for. Adverts are optional, and their hooks stay
 * unset without an AdManager.
 */
#include "app/PopupLevelBuilder.h"

#include <string>

#include "app/Advertising.h"
#include "app/PlayHud.h"
#include "data/DataManager.h"
#include "data/GameCatalogs.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/FreeGem.h"
#include "ui/PopupLevel.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 Centre{0.5f, 0.5f}, Top{0.5f, 1.0f}, TopRight{1.0f, 1.0f};
constexpr int FlyingIcons = 8;

// Returns only the amount label, since the popup keeps no reference to the backing or the icon.
// Both children are anchored to the left edge of the backing, so moving the line by `x` moves them
// along with it.
Label& RewardLine(Transform& parent, const char* name, const char* sprite, float x) {
  Image& back = UIFactory::CreateImage(parent, name, "panel-dark", Top, {x, -190}, {260, 96});
  back.RaycastTarget = false;
  UIFactory::CreateImage(back.GetTransform(), "Icon", sprite, {0.0f, 0.5f}, {52, 0}, {64, 64}).RaycastTarget = false;
  Label& amount = UIFactory::CreateLabel(back.GetTransform(), "Amount", "0", 44, {0.0f, 0.5f}, {166, 0}, {160, 70});
  amount.Alignment = TextAnchor::MiddleLeft;
  amount.ShadowColor = Color(0, 0, 0, 0.6f);
  amount.Wrap = false;
  return amount;
}

// The unlocked buildings' row, centred, with the hidden template its icons are copied from.
void BuildIconRow(Transform& panel, PopupLevel& popup) {
  Label& heading = UIFactory::CreateLabel(panel, "Unlocked", "New buildings", 32, Top, {0, -280}, {600, 50});
  heading.Tint = Color(0.85f, 0.9f, 1.0f, 1.0f);
  RectTransform& row = UIFactory::CreateRect(panel, "Content", Top, {0, -390}, {680, 150});
  GridLayout& grid = row.GetGameObject().AddComponent<GridLayout>();
  // Four cells take 4 * 130 + 3 * 14 = 562 of the row's 680 width; a fifth would need 706.
  grid.CellSize = {130, 130};
  grid.Spacing = {14, 14};
  grid.CenterHorizontally = grid.CenterPartialRows = true;
  popup._content = &row.GetGameObject();
  // A child of the panel and not of the row, so the grid does not lay the template out as one of
  // its cells.
  Image& icon = UIFactory::CreateImage(panel, "BuildingIcon", "", Centre, {}, {130, 130});
  icon.RaycastTarget = false;
  icon.PreserveAspect = true;
  popup._buildingIcon = &icon;
}

}  // namespace

// A parent of small coin (or gem) pictures, hidden until they fly; each starts at no size.
GameObject& BuildFlyingIcons(Transform& root, const char* name, const char* sprite) {
  RectTransform& parent = UIFactory::CreateRect(root, name, Centre, {}, {0, 0});
  for (int i = 0; i < FlyingIcons; ++i) {
    Image& icon = UIFactory::CreateImage(parent.GetTransform(), sprite + std::to_string(i), sprite, Centre, {}, {64, 64});
    icon.RaycastTarget = false;
    // At zero scale a picture stays unseen even when its parent is switched on; whatever flies it
    // has to give it a size.
    icon.Rect().LocalScale = Vector3::Zero();
  }
  parent.GetGameObject().SetActive(false);
  return parent.GetGameObject();
}

// Goes up from the text to the counter that holds it, then down to that counter's "Icon" child.
// The result is null when the text, its parent or the icon is absent, so users of the position
// must allow for that.
RectTransform* CounterIcon(const Label* counterText) {
  Transform* counter = counterText ? counterText->GetTransform().Parent() : nullptr;
  Transform* icon = counter ? counter->Find("Icon") : nullptr;
  return icon ? icon->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

namespace {

// Fills the popup's label and button fields as it goes. The reward lines sit 290 apart and are 260
// wide, which leaves 30 between them; the lower buttons sit 340 apart at 280 wide, which leaves
// 60.
void BuildPanel(Transform& root, PopupLevel& popup) {
  Image& panel = UIFactory::CreateImage(root, "Panel", "panel", Centre, {0, 20}, {760, 680});
  Transform& p = panel.GetTransform();
  Label& title = UIFactory::CreateLabel(p, "Title", "Level up!", 60, Top, {0, -74}, {560, 90});
  title.Tint = Color(1.0f, 0.86f, 0.3f, 1.0f);
  title.ShadowColor = Color(0, 0, 0, 0.6f);
  title.ShadowOffset = {3, -3};
  popup._otherExit = &UIFactory::CreateButton(p, "Close", "button-red", "X", TopRight, {-50, -50}, {80, 80});
  popup._textGold = &RewardLine(p, "Gold", "coin", -145);
  popup._textGem = &RewardLine(p, "Gem", "gem", 145);
  BuildIconRow(p, popup);
  popup._exit = &UIFactory::CreateButton(p, "Collect", "button-blue", "Collect", {0.5f, 0.0f}, {-170, 80}, {280, 90});
  popup._claim = &UIFactory::CreateButton(p, "Claim", "button-green", "x2 (Video)", {0.5f, 0.0f}, {170, 80}, {280, 90});
}

}  // namespace

PopupLevel& BuildPopupLevel(const PlayHud& hud, DataManager& data, const GameCatalogs& catalogs, AdManager* ads,
                            UIStack* ratingPanel) {
  // The HUD has to be built first: its manager must be set and must have a child named "Screens"
  // to hold the popup.
  UIManager& screens = *hud.Manager;
  Transform& canvas = *screens.GetTransform().Find("Screens");
  RectTransform& rect = UIFactory::CreateStretched(canvas, "PopupLevel");
  // Switched off before the component goes on, so the popup is not active while its fields are
  // still being filled.
  rect.GetGameObject().SetActive(false);
  PopupLevel& popup = rect.GetGameObject().AddComponent<PopupLevel>();
  Transform& root = rect.GetTransform();
  // The dimmed world behind catches every tap: the popup is closed by its buttons only.
  Image& shade = UIFactory::CreateImage(root, "Shade", "white");
  shade.Rect().Stretch();
  shade.Tint = Color(0, 0, 0, 0.55f);
  BuildPanel(root, popup);
  // Only addresses are kept, so the catalogs must outlive the popup.
  popup._levelData = &catalogs.Levels;
  popup._buildingFactory = &catalogs.Buildings;
  popup._effectGold = &BuildFlyingIcons(root, "EffectGold", "coin");
  popup._effectGem = &BuildFlyingIcons(root, "EffectGem", "gem");
  popup._goldPosition = CounterIcon(hud.GoldText);
  popup._gemPosition = CounterIcon(hud.GemText);
  popup._ratingPanel = ratingPanel;
  if (ads) {
    popup.ShowAdUnit = ScreenAdRequest(*ads);
    popup.ShowRewardVideo = ScreenRewardRequest(*ads);
    popup.SetBannerVisible = [ads](bool visible) { visible ? ads->ShowBanner() : ads->HideBanner(); };
  }
  // The sound manager is looked up at each call, so it may be created after the popup; while there
  // is none, the sound is skipped.
  popup.PlayAudio.Add([](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  });
  screens._prefabUIStack.push_back(&popup);
  // The HUD stays in sight under the shade: the coins and gems fly into its counters.
  popup.RelatedUI.push_back(hud.Home);
  data._popupLevel = screens.PushLink(&popup);
  // The link above opens the screen, while the level itself travels separately through this
  // handler.
  data.PopupLevelInitLevel.Add([&popup](int level) { popup.InitLevel(level); });
  return popup;
}

// The button hangs under the parent of the gem text, so that text must already sit inside its
// counter.
FreeGem& BuildFreeGem(const PlayHud& hud, AdManager* ads) {
  Transform& counter = *hud.GemText->GetTransform().Parent();
  Button& button = UIFactory::CreateButton(counter, "FreeGem", "button-orange", "Free gem", {0.5f, 0.0f}, {0, -50}, {230, 72});
  // Wired when it first becomes active, once its fields are set.
  button.GetGameObject().SetActive(false);
  FreeGem& freeGem = button.GetGameObject().AddComponent<FreeGem>();
  freeGem._freegem = &button;
  // Without adverts the button is still built and shown, only with no video request behind it.
  if (ads) freeGem.ShowRewardVideo = ScreenRewardRequest(*ads);
  button.GetGameObject().SetActive(true);
  return freeGem;
}

}  // namespace Stonemere
