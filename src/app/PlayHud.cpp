/*
 * Builds what the player sees during play: the counters and level panel, the inventory, the tool
 * bar and the warning about failed saves. Build fills one PlayHud of plain pointers while the
 * helpers create the objects, then adds the inventory and the bar to the manager's screen list.
 * ConnectTo runs afterwards and passes those pointers to the data manager; it also gives the
 * counters the functions they read balances from. The struct owns nothing: the objects hang in the
 * interface's tree, so a copy of it is good only while they live.
 */
#include "app/PlayHud.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/ItemFactory.h"
#include "data/SaveSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "app/WorldInterface.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "ui/BalanceCounter.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/TabInventory.h"
#include "ui/ToolBar.h"
#include "ui/ToolBarSettings.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 TopLeft{0.0f, 1.0f}, TopRight{1.0f, 1.0f}, Centre{0.5f, 0.5f}, Bottom{0.5f, 0.0f};
const Color Gold{1.0f, 0.86f, 0.3f, 1.0f};

}  // namespace

// A bar whose fill grows from the left: a track picture with a "Fill" child. The track is
// lighter than the dark panels it sits on, so an empty bar still shows where it is.
Slider& CreateBar(Transform& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size) {
  Image& track = UIFactory::CreateImage(parent, name, "slider-track-light", anchor, at, size);
  track.RaycastTarget = false;
  Image& fill = UIFactory::CreateImage(track.GetTransform(), "Fill", "slider-fill");
  fill.RaycastTarget = false;
  fill.Rect().Stretch(4, 4, 4, 4);
  Slider& slider = track.GetGameObject().AddComponent<Slider>();
  slider.FillRect = &fill.Rect();
  // The bar only displays a value, so it takes no input; the white disabled colour below keeps it
  // from looking greyed out.
  slider.SetInteractable(false);
  slider.DisabledColor = Color::White();
  return slider;
}

namespace {

// The parts an entry finds by name: "Highlight" behind the "Icon", the "Amount" in a corner.
void AddEntryParts(Transform& entry, float side) {
  Image& highlight = UIFactory::CreateImage(entry, "Highlight", "rounded", Centre, {}, {side - 8, side - 8});
  highlight.Tint = Color(1.0f, 0.8f, 0.2f, 0.9f);
  highlight.RaycastTarget = false;
  highlight.GetGameObject().SetActive(false);
  Image& icon = UIFactory::CreateImage(entry, "Icon", "", Centre, {0, 6}, {side * 0.62f, side * 0.62f});
  icon.RaycastTarget = false;
  icon.PreserveAspect = true;
  // Inside the card's border, clear of its rounded corner.
  const float amountSize = std::max(SmallestTextSize, side * 0.26f);
  // For an entry of side 96 the box is 48 wide and its centre lies 24 + 11.52 = 35.52 left of the
  // corner, which puts the right edge of the number 11.52 inside the card.
  const Vector2 box{side * 0.5f, amountSize + 4};
  Label& amount = UIFactory::CreateLabel(entry, "Amount", "", amountSize, {1.0f, 0.0f},
                                         {-box.x * 0.5f - side * 0.12f, box.y * 0.5f + side * 0.08f}, box);
  amount.Alignment = TextAnchor::MiddleRight;
  amount.ShadowColor = Color(0, 0, 0, 0.8f);
  amount.Wrap = false;
}

void BuildHome(UIStack& home, PlayHud& hud) {
  hud.Home = &home;
  Transform& root = home.GetTransform();

  // Along the top edge, below the frame counter: the player's panel on the left and the
  // counters on the right; on a narrow screen the counters go to a second row.
  RectTransform& top = UIFactory::CreateRect(root, "TopBar", TopLeft, {}, {-40, 120});
  // Anchoring to both top corners turns the width of -40 into the parent's width less 40, and the
  // pivot on the top edge lets the bar grow downwards when the counters wrap to a second row.
  top.SetAnchors(TopLeft, TopRight);
  top.Pivot = {0.5f, 1.0f};
  top.AnchoredPosition = {0, -52};
  FlowLayout& flow = top.GetGameObject().AddComponent<FlowLayout>();
  flow.Spacing = {20, 16};
  flow.SpreadRows = true;
  flow.FitContent = true;

  Image& player = UIFactory::CreateImage(top.GetTransform(), "PlayerPanel", "panel-dark", TopLeft, {}, {460, 128});
  player.RaycastTarget = false;
  Transform& panel = player.GetTransform();
  // Positions are label centres, measured from the panel's top left: the name covers 20 to 308 and
  // the level 323 to 433, so the two do not meet in the 460 wide panel.
  hud.NameText = &ShadowedLabel(panel, "Name", "Name", 34, TopLeft, {164, -36}, {288, 48});
  hud.LevelText = &ShadowedLabel(panel, "Level", "Lv 1", 30, TopLeft, {378, -36}, {110, 48}, TextAnchor::MiddleRight);
  hud.ExpSlider = &CreateBar(panel, "Exp", TopLeft, {230, -90}, {420, 38});
  hud.ExpText = &ShadowedLabel(hud.ExpSlider->GetTransform(), "ExpText", "0/0", SmallestTextSize, Centre, {}, {400, 36},
                               TextAnchor::MiddleCenter);

  RectTransform& counters = UIFactory::CreateRect(top.GetTransform(), "Counters", TopLeft, {}, {560, 84});
  // The last three parameters are references to the pointers, so each call fills the matching
  // fields of the hud.
  auto counter = [&](const char* name, const char* sprite, Vector2 anchor, float x, Label*& text, Button*& shop,
                     BalanceCounter*& count) {
    Image& back = UIFactory::CreateImage(counters.GetTransform(), name, "panel-dark", anchor, {x, 0}, {270, 84});
    back.RaycastTarget = false;
    Transform& t = back.GetTransform();
    UIFactory::CreateImage(t, "Icon", sprite, {0.0f, 0.5f}, {44, 0}, {60, 60}).RaycastTarget = false;
    text = &ShadowedLabel(t, "Amount", "0", 34, {0.0f, 0.5f}, {135, 0}, {110, 60});
    shop = &ReadableButton(t, "Shop", "button-green", "+", {1.0f, 0.5f}, {-42, 0}, {64, 64});
    count = &back.GetGameObject().AddComponent<BalanceCounter>();
    count->Text = text;
  };
  // With centres 135 in from either end, the 270 wide panels cover 0 to 270 and 290 to 560 of the
  // row, leaving a gap of 20.
  counter("Gold", "coin", {0.0f, 0.5f}, 135, hud.GoldText, hud.GoldShopButton, hud.GoldCounter);
  counter("Gem", "gem", {1.0f, 0.5f}, -135, hud.GemText, hud.GemShopButton, hud.GemCounter);
}

// A plate under the counters, shown by the data manager only while saves fail.
void BuildSaveWarning(Transform& canvas, PlayHud& hud) {
  // Below the player panel and the counters, two lines high: the longest reason wraps once.
  Image& plate = UIFactory::CreateImage(canvas, "SaveWarning", "panel-dark", {0.5f, 1.0f}, {0, -260}, {900, 104});
  plate.RaycastTarget = false;
  plate.Tint = Color(0.75f, 0.15f, 0.1f, 0.95f);
  Label& text = ShadowedLabel(plate.GetTransform(), "Text", "", 30, Centre, {}, {860, 96}, TextAnchor::MiddleCenter);
  text.Wrap = true;
  plate.GetGameObject().SetActive(false);
  hud.SaveWarning = &text;
  hud.SaveWarningPlate = &plate.GetGameObject();
}

ItemUI& CreateSlotEntry(Transform& parent, float side) {
  Image& area = UIFactory::CreateImage(parent, "Item", "white", Centre, {}, {side, side});
  area.Tint = Color::Clear();  // catches taps on an empty slot while the inventory is open
  Button& button = area.GetGameObject().AddComponent<Button>();
  button.DisabledColor = Color::White();
  AddEntryParts(area.GetTransform(), side);
  // Added once the parts exist, since the entry finds them by name and Icon() is asked for as soon
  // as the slot is wired.
  return area.GetGameObject().AddComponent<ItemUI>();
}

void BuildToolBar(Transform& canvas, PlayHud& hud) {
  // Narrow enough for a phone held upright.
  const float side = 96.0f, pitch = 112.0f;
  // Five slots give 112 * 5 + 16 = 576, and with the gap of 12 and the bag button of 104 the whole
  // bar is 692 wide.
  const float backWidth = pitch * float(PlayHud::SlotCount) + 16.0f, bagSide = 104.0f;
  RectTransform& rect = UIFactory::CreateRect(canvas, "ToolBar", Bottom, {0, 80}, {backWidth + 12 + bagSide, 128});
  // Switched off before the component is added, so the slots, buttons and settings path are in
  // place by the time the bar is first shown.
  rect.GetGameObject().SetActive(false);
  ToolBar& bar = rect.GetGameObject().AddComponent<ToolBar>();
  hud.Bar = &bar;
  if (!SaveSystem::PersistentDataPath().empty()) bar._settingsFile = SaveSystem::PersistentDataPath() / ToolBarSettings::FileName;
  Image& back = UIFactory::CreateImage(rect.GetTransform(), "Back", "panel-dark", {0.0f, 0.5f}, {backWidth * 0.5f, 0},
                                       {backWidth, 128});
  back.RaycastTarget = false;
  for (int i = 0; i < PlayHud::SlotCount; ++i) {
    // Slot centres fall at 64, 176, 288, 400 and 512; each slot is 108 wide, so neighbours are 4
    // apart and both ends keep a margin of 10.
    RectTransform& slotRect = UIFactory::CreateRect(back.GetTransform(), "Slot " + std::to_string(i + 1), {0.0f, 0.5f},
                                                    {8.0f + pitch * (float(i) + 0.5f), 0}, {side + 12, side + 12});
    Image& mark = UIFactory::CreateImage(slotRect.GetTransform(), "Mark", "rounded", Centre, {}, {side + 12, side + 12});
    mark.Tint = Gold;
    mark.RaycastTarget = false;
    Button& select = UIFactory::CreateButton(slotRect.GetTransform(), "Select", "panel-light", "", Centre, {}, {side, side});
    select.DisabledColor = Color::White();
    PlaceHolder& slot = slotRect.GetGameObject().AddComponent<PlaceHolder>();
    slot._buttonSelect = &select;
    slot._highlightPlaceholder = &mark.GetGameObject();
    slot.ItemUIHand = &CreateSlotEntry(select.GetTransform(), side);
    slot._itemIcon = slot.ItemUIHand->Icon();
    ShadowedLabel(slotRect.GetTransform(), "Key", std::to_string(i + 1), SmallestTextSize, TopLeft, {24, -24}, {28, 32},
                  TextAnchor::MiddleCenter);
    bar.PlaceHolder.push_back(&slot);
  }
  bar._inventoryButton = &ReadableButton(rect.GetTransform(), "InventoryButton", "button-orange", "Bag (I)",
                                         {1.0f, 0.5f}, {-bagSide * 0.5f, 0}, {bagSide, bagSide});
  bar._slotName = &ShadowedLabel(rect.GetTransform(), "SlotName", "", 36, {0.5f, 1.0f}, {0, 36}, {600, 50},
                                 TextAnchor::MiddleCenter);
  bar._slotName->GetGameObject().SetActive(false);
}

void BuildInventory(Transform& canvas, const ItemFactory& items, PlayHud& hud) {
  RectTransform& screenRect = UIFactory::CreateStretched(canvas, "Inventory");
  screenRect.GetGameObject().SetActive(false);
  InventoryManager& inventory = screenRect.GetGameObject().AddComponent<InventoryManager>();
  hud.Inventory = &inventory;
  Transform& root = screenRect.GetTransform();

  // Tapping the dimmed world around the panel closes the inventory too.
  Button& shade = UIFactory::CreateButton(root, "Shade", "white", "");
  shade.GetGameObject().GetComponent<RectTransform>()->Stretch();
  shade.GetGameObject().GetComponent<Image>()->Tint = Color(0, 0, 0, 0.45f);
  shade.HighlightedColor = shade.PressedColor = Color::White();
  inventory._otherCloseInventory = &shade;

  // The room above the tool bar, whatever the window's shape; the entries scroll when they do not fit.
  Image& panel = UIFactory::CreateImage(root, "Panel", "panel", Centre);
  // The 170 below keeps clear of the tool bar, whose 128 high box is centred 80 above the edge and
  // so ends at 144.
  panel.Rect().Stretch(30, 170, 30, 30);
  Transform& p = panel.GetTransform();
  ShadowedLabel(p, "Title", "Inventory", 44, {0.5f, 1.0f}, {0, -56}, {260, 70}, TextAnchor::MiddleCenter);
  inventory._closeInventory = &ReadableButton(p, "Close", "button-red", "X", TopRight, {-50, -50}, {80, 80});

  Button& tabButton = ReadableButton(p, "Tab Blocks", "button-blue", "Blocks", TopLeft, {110, -56}, {170, 70});
  Image& tabHighlight = UIFactory::CreateImage(tabButton.GetTransform(), "Selected", "white", {0.5f, 0.0f}, {0, 4}, {150, 8});
  tabHighlight.RaycastTarget = false;
  tabHighlight.Tint = Gold;
  TabInventory& tab = tabButton.GetGameObject().AddComponent<TabInventory>();
  // The id matches the tab's place in _tabs, and _highlightTab is filled in the same order; a
  // further tab needs an entry in both lists.
  tab._id = 0;
  tab._button = &tabButton;
  // The factory is kept by address, here and in the inventory, so it must outlive the interface.
  tab.ItemFactory = &items;
  inventory._tabs.push_back(&tab);
  inventory._highlightTab.push_back(&tabHighlight);

  ScrollRect& entries = CreateScrollGrid(p, "Entries", {116, 116}, {12, 12});
  // The insets clear the hint, which ends 78 above the bottom, and the title and close button,
  // which reach 91 below the top at most.
  entries.GetGameObject().GetComponent<RectTransform>()->Stretch(24, 84, 24, 104);
  inventory._content = &entries.Content->GetGameObject();
  inventory._itemFactory = &items;
  // Makes one entry per call under the given parent; 116 is the cell size given to the grid above,
  // so the two must change together.
  inventory._itemUIPrefab = [](Transform& parent) -> ItemUI& {
    Button& button = UIFactory::CreateButton(parent, "Entry", "card", "", Centre, {}, {116, 116});
    AddEntryParts(button.GetTransform(), 116);
    return button.GetGameObject().AddComponent<ItemUI>();
  };
  Label& hint = ShadowedLabel(p, "Hint", "Pick a block, then tap a slot of the bar below", SmallestTextSize, {0.5f, 0.0f},
                              {0, 42}, {0, 72}, TextAnchor::MiddleCenter);
  hint.Rect().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  hint.Rect().SizeDelta = {-48, 72};
  hint.Wrap = true;
}

}  // namespace

PlayHud PlayHud::Build(UIManager& manager, const ItemFactory& items) {
  PlayHud hud;
  hud.Manager = &manager;
  Transform* screens = manager.GetTransform().Find("Screens");
  // On failure the hud comes back with Manager set and the other pointers null, so callers must
  // check before using them.
  if (!screens || manager._prefabUIStack.empty()) {
    Log::Error("The world interface has no screens canvas or play screen");
    return hud;
  }
  BuildHome(*manager._prefabUIStack[0], hud);
  // Later siblings are drawn over earlier ones: the bar comes after the inventory so that its
  // shade does not cover the slots, which are tapped while the inventory is open.
  BuildInventory(*screens, items, hud);
  BuildToolBar(*screens, hud);
  BuildSaveWarning(*screens, hud);
  // Above the bar, which the icon flies into.
  hud.Inventory->_tempItemUI = &UIFactory::CreateImage(*screens, "FlyingIcon", "", Centre, {}, {80, 80});
  hud.Inventory->_tempItemUI->RaycastTarget = false;
  hud.Inventory->_tempItemUI->PreserveAspect = true;
  hud.Inventory->_tempItemUI->GetGameObject().SetActive(false);

  // Pushed in this order onto a list that holds just the play screen, they become screens 1 and 2.
  manager._prefabUIStack.push_back(hud.Inventory);
  manager._prefabUIStack.push_back(hud.Bar);
  hud.Home->RelatedUI.push_back(hud.Bar);
  hud.Inventory->RelatedUI = {hud.Bar};
  hud.Bar->_inventoryManager = hud.Inventory;
  return hud;
}

// After a failed Build the pointers other than Manager are null: they are passed on as they are,
// and the parts used here are checked first.
void PlayHud::ConnectTo(DataManager& data) const {
  data.GoldText = GoldText;
  data.GemText = GemText;
  data._toggleShopCoinGold = GoldShopButton;
  data._toggleShopCoinGem = GemShopButton;
  // The function holds the data manager by reference and asks for the balance at each call, so the
  // data manager must live as long as the counter uses it.
  if (GoldCounter) GoldCounter->Balance = [&data] { return data.GetCoin(TypeCoin::Gold); };
  if (GemCounter) GemCounter->Balance = [&data] { return data.GetCoin(TypeCoin::Gem); };
  if (Manager) data._trackingFromUIStack = [manager = Manager] { return manager->GetTrackingFromUIStack(); };
  data._expSlider = ExpSlider;
  data._level = LevelText;
  data._expText = ExpText;
  data._nameText = NameText;
  data._saveWarning = SaveWarning;
  data._saveWarningPlate = SaveWarningPlate;
  // The tool bar's small file is written by the record's worker too, after the record and world.
  if (Bar) Bar->_saveWorker = data._saveWorker;
}

}  // namespace Stonemere
