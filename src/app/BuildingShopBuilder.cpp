/*
 * Assembles the building shop: tabs and a scrolling card grid on one side, the picked building
 * with its price button on the other, and the play screen's button that opens it all.
 * BuildBuildingShop creates the objects and stores pointers to them in BuildingShop, which later
 * makes its cards through the CreateCard function it is handed. BuildingShopLayout then takes over
 * the placing of the grid and the pane. ConnectBuildingShop must follow with the data, sounds,
 * adverts and key link, because none of these are needed to build the screen.
 */
#include "app/BuildingShopBuilder.h"

#include <string>

#include "app/Advertising.h"
#include "app/BuildingShopLayout.h"
#include "app/WorldInterface.h"
#include "data/BuildingFactory.h"
#include "input/InputControllerBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "services/AppEventTracker.h"
#include "ui/BuildingShop.h"
#include "ui/MaterialList.h"
#include "ui/ShopBuildingItem.h"
#include "ui/TabBuilding.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 TopLeft{0.0f, 1.0f}, TopRight{1.0f, 1.0f}, Centre{0.5f, 0.5f}, Top{0.5f, 1.0f}, Bottom{0.5f, 0.0f};
const Vector2 CardSize{280.0f, 340.0f};
const Color Gold{1.0f, 0.86f, 0.3f, 1.0f};
const Color CardText{0.27f, 0.17f, 0.08f, 1.0f};  // dark brown on the light card

// Card text: dark, without the shadow that the labels over the world need.
Label& CardLabel(Transform& card, const char* name, Vector2 anchor, Vector2 at, Vector2 box,
                 TextAnchor alignment = TextAnchor::MiddleLeft) {
  Label& label = ShadowedLabel(card, name, "", SmallestTextSize, anchor, at, box, alignment);
  label.Tint = CardText;
  // A fully transparent colour switches off the shadow that ShadowedLabel has just set up.
  label.ShadowColor = Color::Clear();
  return label;
}

// Pictures ignore the pointer, so a tap on one reaches the button beneath it. They also keep their
// proportions; the plates and frames below turn that off again because they must fill the size
// given.
Image& Picture(Transform& parent, const char* name, const char* sprite, Vector2 anchor, Vector2 at, Vector2 size) {
  Image& image = UIFactory::CreateImage(parent, name, sprite, anchor, at, size);
  image.RaycastTarget = false;
  image.PreserveAspect = true;
  return image;
}

// One card: name on top, the thumbnail, the level and the raised/owned counter, the rewards
// along the bottom. A locked card is dimmed under a padlock and keeps its level readable.
ShopBuildingItem& CreateCard(Transform& parent) {
  // Later children are drawn over earlier ones, so the order here matters: the background first,
  // then the contents, the lock over them, and the level plate, the \"NEW\" tag and the highlight
  // over the lock. The button's own caption is empty because the name is a separate label.
  Button& button = UIFactory::CreateButton(parent, "Card", "card", "", Centre, {}, CardSize);
  Transform& t = button.GetTransform();
  ShopBuildingItem& card = button.GetGameObject().AddComponent<ShopBuildingItem>();
  card._select = &button;
  Image& background = Picture(t, "HighlightBackground", "rounded", Centre, {}, CardSize - Vector2{16, 16});
  background.Tint = Color(1.0f, 1.0f, 1.0f, 0.25f);
  background.PreserveAspect = false;
  background.GetGameObject().SetActive(false);
  card._highlightBackground = &background.GetGameObject();
  card._name = &CardLabel(t, "Name", Top, {0, -34}, {CardSize.x - 24, 44}, TextAnchor::MiddleCenter);
  // A long name shrinks to fit the card's width, but no further than the smallest readable size
  // set on the next line.
  card._name->BestFit = true;
  card._name->MinFontSize = SmallestTextSize;
  card._icon = &Picture(t, "Icon", "", Centre, {0, 20}, {170, 170});
  card._amountFree = &CardLabel(t, "AmountFree", {1.0f, 0.0f}, {-70, 100}, {110, 40}, TextAnchor::MiddleRight);
  // Coin and gem share one spot beside a single reward number, so showing both at once would draw
  // one over the other.
  card._iconGold = &Picture(t, "Gold", "coin", {0.0f, 0.0f}, {36, 40}, {40, 40});
  card._iconGem = &Picture(t, "Gem", "gem", {0.0f, 0.0f}, {36, 40}, {40, 40});
  card._coinReward = &CardLabel(t, "CoinReward", {0.0f, 0.0f}, {106, 40}, {90, 40});
  Picture(t, "Exp", "star", {1.0f, 0.0f}, {-112, 40}, {40, 40});
  card._expReward = &CardLabel(t, "ExpReward", {1.0f, 0.0f}, {-48, 40}, {84, 40});
  // Made with Picture, so it does not catch the pointer: a locked card can still be tapped and
  // picked. The padlock is its child and goes with it when it is hidden.
  Image& lock = Picture(t, "Lock", "rounded", Centre, {}, CardSize - Vector2{8, 8});
  lock.Tint = Color(0.05f, 0.05f, 0.1f, 0.62f);
  lock.PreserveAspect = false;
  Picture(lock.GetTransform(), "Padlock", "lock", Centre, {0, 20}, {96, 96});
  card._lockItem = &lock.GetGameObject();
  // Above the lock, on a dark plate readable on either: the level is what a locked card waits for.
  Image& levelPlate = Picture(t, "LevelPlate", "rounded-small", {0.0f, 0.0f}, {70, 100}, {104, 42});
  levelPlate.Tint = Color(0.12f, 0.1f, 0.16f, 0.85f);
  levelPlate.PreserveAspect = false;
  card._level = &ShadowedLabel(levelPlate.GetTransform(), "Level", "", SmallestTextSize, Centre, {}, {100, 40},
                               TextAnchor::MiddleCenter);
  Image& tagNew = Picture(t, "New", "button-red", TopRight, {-52, -84}, {92, 44});
  tagNew.PreserveAspect = false;
  ShadowedLabel(tagNew.GetTransform(), "Text", "NEW", SmallestTextSize, Centre, {}, {92, 44}, TextAnchor::MiddleCenter);
  card._tagNew = &tagNew.GetGameObject();
  // Made last and mostly transparent, so it tints the whole card, lock included, without hiding
  // anything.
  Image& highlight = Picture(t, "Highlight", "rounded", Centre, {}, CardSize);
  highlight.Tint = Gold.WithAlpha(0.3f);
  highlight.PreserveAspect = false;
  highlight.GetGameObject().SetActive(false);
  card._highlight = &highlight.GetGameObject();
  return card;
}

// The tabs across the top of the panel: all buildings, then the four categories.
void BuildTabs(Transform& panel, BuildingShop& shop) {
  // The loop below runs up to and including TabCount, so this list needs TabCount + 1 names. Their
  // order is the tab ids' order, with 0 for all buildings.
  static constexpr const char* names[] = {"All", "Leisure", "Town", "Fame", "Other"};
  for (int i = 0; i <= BuildingFactory::TabCount; ++i) {
    // Tabs are 172 apart and 160 wide, leaving 12 between them: the first is at 104, the second at
    // 276, and the fifth at 792.
    Button& button = ReadableButton(panel, names[i], "button-blue", names[i], TopLeft, {104.0f + 172.0f * float(i), -56},
                                    {160, 70});
    Image& highlight = Picture(button.GetTransform(), "Selected", "white", Bottom, {0, 4}, {140, 8});
    highlight.Tint = Gold;
    highlight.PreserveAspect = false;
    highlight.GetGameObject().SetActive(false);
    TabBuilding& tab = button.GetGameObject().AddComponent<TabBuilding>();
    tab._id = i;
    tab._button = &button;
    tab.Highlight = &highlight.GetGameObject();
    shop._tabBuilding.push_back(&tab);
  }
}

// No cards are made here. The shop receives the scroll area, the content object to put them in and
// the function that makes one; the returned rectangle is for the layout to size.
RectTransform& BuildCardList(Transform& panel, BuildingShop& shop) {
  ScrollRect& scroll = CreateScrollGrid(panel, "Cards", CardSize, {20, 20});
  shop._scrollRectItemCollection = &scroll;
  shop._content = &scroll.Content->GetGameObject();
  shop._uiItemBuilding = CreateCard;
  return *scroll.GetGameObject().GetComponent<RectTransform>();
}

// The picked building on the right: its thumbnail, its block count and the build button, which a
// padlock covers while the building is locked.
RectTransform& BuildPreviewPane(Transform& panel, BuildingShop& shop, float width) {
  // Created without a position or size, because BuildingShopLayout::Apply sets both.
  Image& pane = UIFactory::CreateImage(panel, "Preview", "panel-dark", TopRight);
  pane.RaycastTarget = false;
  Transform& p = pane.GetTransform();
  shop._previewBuildingIcon = &Picture(p, "Icon", "", Top, {0, -190}, {320, 320});
  ShadowedLabel(p, "BlocksCaption", "Blocks", SmallestTextSize, Top, {-60, -390}, {160, 44});
  shop._amountBlock = &ShadowedLabel(p, "AmountBlock", "", 36, Top, {90, -390}, {140, 44}, TextAnchor::MiddleRight);
  // Between the block count and the build button: the blocks it takes against the stock.
  MaterialList& materials =
      UIFactory::CreateRect(p, "Materials", Top, {0, -480}, {width - 60, 136}).GetGameObject().AddComponent<MaterialList>();
  materials.FontSize = SmallestTextSize;
  materials.RowHeight = 34;
  // Four rows of 34 fill the rectangle's 136 exactly, so these numbers have to change together.
  materials.MaxRows = 4;  // what fits above the build button
  shop._materials = &materials;
  // The caption is left empty and a separate label is used, to make room for the currency icon. At
  // a width of 440 the button is 380 wide and the label 280, shifted 20 to the right.
  Button& purchase = ReadableButton(p, "Build", "button-green", "", Bottom, {0, 100}, {width - 60, 140});
  shop._purchase = &purchase;
  Transform& b = purchase.GetTransform();
  shop._textPurchase = &ShadowedLabel(b, "Text", "", 36, Centre, {20, 0}, {width - 160, 130}, TextAnchor::MiddleCenter);
  shop._textPurchase->Wrap = true;
  // Both currency icons occupy the same place, so only one can be shown at a time.
  shop._iconPurchaseGold = &Picture(b, "Gold", "coin", {0.0f, 0.5f}, {56, 0}, {56, 56});
  shop._iconPurchaseGem = &Picture(b, "Gem", "gem", {0.0f, 0.5f}, {56, 0}, {56, 56});
  // Over the button, catching its taps: a locked building cannot be bought.
  Image& lock = UIFactory::CreateImage(b, "Locked", "rounded", Centre, {}, {width - 60, 140});
  // Unlike the lock on a card, this image is not made with Picture, so it keeps its pointer target
  // and shields the button.
  lock.Tint = Color(0.05f, 0.05f, 0.1f, 0.55f);
  Picture(lock.GetTransform(), "Padlock", "lock", {0.0f, 0.5f}, {56, 0}, {60, 60});
  shop._lockBuyBuilding = &lock.GetGameObject();
  return pane.Rect();
}

// The play screen's button beside the counters; it reports the opening before pushing the shop.
void BuildOpenButton(UIManager& manager, BuildingShop& shop) {
  // Entry 0 is taken to be the play screen, so that screen has to be registered before the shop is
  // built.
  if (manager._prefabUIStack.empty()) return;
  Button& open = ReadableButton(manager._prefabUIStack[0]->GetTransform(), "BuildingShopButton", "button-orange",
                                "Build (B)", {1.0f, 0.5f}, {-110, 120}, {180, 100});
  // The push link is made once and kept in the handler; it is tested before use because it may be
  // empty.
  open.OnClick.Add([push = manager.PushLink(&shop), &shop] {
    Analytics::AppEventTracker::PushActionPopup("Open building shop", "_buttonBuildingShop",
                                                Analytics::Feature_FORCE_POPUP::ACTION_NAME::_open);
    shop.PlayClick();
    if (push) push();
  });
}

}  // namespace

// Call this before ConnectBuildingShop and after the play screen has been registered. The returned
// reference is to a component owned by its scene object.
BuildingShop& BuildBuildingShop(UIManager& manager, const BuildingFactory& buildings) {
  Transform* screens = manager.GetTransform().Find("Screens");
  // Without a \"Screens\" canvas the shop is hung directly on the manager's object, so it is still
  // built.
  RectTransform& screenRect = UIFactory::CreateStretched(screens ? *screens : manager.GetTransform(), "BuildingShop");
  screenRect.GetGameObject().SetActive(false);
  BuildingShop& shop = screenRect.GetGameObject().AddComponent<BuildingShop>();
  shop._buildingFactory = &buildings;
  Transform& root = screenRect.GetTransform();
  Image& shade = UIFactory::CreateImage(root, "Shade", "white");
  // A white sprite stretched over the whole screen and tinted black at 45 percent dims the world
  // behind the panel.
  shade.Rect().Stretch();
  shade.Tint = Color(0, 0, 0, 0.45f);

  Image& panel = UIFactory::CreateImage(root, "Panel", "panel", Centre);
  // Clear of the advert banner along the bottom, which the shop shows.
  panel.Rect().Stretch(30, 150, 30, 30);
  Transform& p = panel.GetTransform();
  shop._goBack = &ReadableButton(p, "Close", "button-red", "X", TopRight, {-50, -50}, {80, 80});
  BuildTabs(p, shop);
  BuildingShopLayout& layout = panel.GetGameObject().AddComponent<BuildingShopLayout>();
  layout.Panel = &panel.Rect();
  layout.Cards = &BuildCardList(p, shop);
  // The pane's contents are sized once, from PaneWidth. They keep that width in the tall layout
  // too, where the pane itself grows wider.
  layout.Preview = &BuildPreviewPane(p, shop, layout.PaneWidth);
  layout.Icon = &shop._previewBuildingIcon->Rect();
  layout.Materials = shop._materials->GetGameObject().GetComponent<RectTransform>();
  // Runs after the pointers above are set, since Apply uses them. It starts with the wide
  // arrangement, and the layout's Update switches to the tall one if the panel turns out to be
  // higher than wide.
  layout.Apply(false);

  // The hint hangs beside the shop rather than inside it, so it can stay in sight while the shop
  // is hidden and the player picks a place.
  GameObject& hint = ShadowedLabel(screens ? *screens : manager.GetTransform(), "PlaceBuildingHint",
                                   "Tap the ground where the building goes", 36, {0.5f, 0.0f}, {0, 260}, {900, 60},
                                   TextAnchor::MiddleCenter).GetGameObject();
  hint.SetActive(false);
  shop._handTouchAnimation = &hint;
  manager._prefabUIStack.push_back(&shop);
  BuildOpenButton(manager, shop);
  return shop;
}

// Call this once, since a second call would add a second sound listener and play each click twice.
// `data` is only stored here and `ads` may be null, which leaves the advert callbacks unset.
void ConnectBuildingShop(BuildingShop& shop, UIManager& manager, DataManager* data, AdManager* ads,
                         InputControllerBase& keys) {
  shop._dataManager = data;
  shop.PlayAudio.Add([](int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayAudio(id);
  });
  if (ads) {
    shop.ShowAdUnit = ScreenAdRequest(*ads);
    shop.ShowBanner = [ads] { ads->ShowBanner(); };
    shop.HideBanner = [ads] { ads->HideBanner(); };
  }
  // OpenPreview is left unset until the placement preview exists: the shop then only logs the pick.
  keys._buildingShop = manager.PushLink(&shop);
}

}  // namespace Stonemere
