#include "app/PlayHud.h"

#include <string>

#include "data/DataManager.h"
#include "data/ItemFactory.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/TabInventory.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 TopLeft{0.0f, 1.0f}, TopRight{1.0f, 1.0f}, Centre{0.5f, 0.5f}, Bottom{0.5f, 0.0f};
const Color Gold{1.0f, 0.86f, 0.3f, 1.0f};

Label& ShadowedLabel(Transform& parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 at,
                     Vector2 box, TextAnchor alignment = TextAnchor::MiddleLeft) {
  Label& label = UIFactory::CreateLabel(parent, name, std::move(text), size, anchor, at, box);
  label.Alignment = alignment;
  label.ShadowColor = Color(0, 0, 0, 0.6f);
  label.Wrap = false;
  return label;
}

// A bar whose fill grows from the left: a track picture with a "Fill" child.
Slider& CreateBar(Transform& parent, const char* name, Vector2 anchor, Vector2 at, Vector2 size) {
  Image& track = UIFactory::CreateImage(parent, name, "slider-track", anchor, at, size);
  track.RaycastTarget = false;
  Image& fill = UIFactory::CreateImage(track.GetTransform(), "Fill", "slider-fill");
  fill.RaycastTarget = false;
  fill.Rect().Stretch(4, 4, 4, 4);
  Slider& slider = track.GetGameObject().AddComponent<Slider>();
  slider.FillRect = &fill.Rect();
  slider.SetInteractable(false);
  slider.DisabledColor = Color::White();
  return slider;
}

// The parts an entry finds by name: "Highlight" behind the "Icon", the "Amount" in a corner.
void AddEntryParts(Transform& entry, float side) {
  Image& highlight = UIFactory::CreateImage(entry, "Highlight", "rounded", Centre, {}, {side - 8, side - 8});
  highlight.Tint = Color(1.0f, 0.8f, 0.2f, 0.9f);
  highlight.RaycastTarget = false;
  highlight.GetGameObject().SetActive(false);
  Image& icon = UIFactory::CreateImage(entry, "Icon", "", Centre, {0, 6}, {side * 0.62f, side * 0.62f});
  icon.RaycastTarget = false;
  icon.PreserveAspect = true;
  Label& amount = UIFactory::CreateLabel(entry, "Amount", "", side * 0.26f, {1.0f, 0.0f}, {-side * 0.3f, side * 0.16f},
                                         {side * 0.56f, side * 0.3f});
  amount.Alignment = TextAnchor::MiddleRight;
  amount.ShadowColor = Color(0, 0, 0, 0.8f);
  amount.Wrap = false;
}

void BuildHome(UIStack& home, PlayHud& hud) {
  hud.Home = &home;
  Transform& root = home.GetTransform();

  Image& player = UIFactory::CreateImage(root, "PlayerPanel", "panel-dark", TopLeft, {250, -112}, {460, 120});
  player.RaycastTarget = false;
  Transform& panel = player.GetTransform();
  hud.NameText = &ShadowedLabel(panel, "Name", "Name", 34, TopLeft, {170, -32}, {300, 44});
  hud.LevelText = &ShadowedLabel(panel, "Level", "Lv 1", 30, TopLeft, {400, -32}, {110, 44}, TextAnchor::MiddleRight);
  hud.ExpSlider = &CreateBar(panel, "Exp", TopLeft, {230, -82}, {420, 30});
  hud.ExpText = &ShadowedLabel(hud.ExpSlider->GetTransform(), "ExpText", "0/0", 22, Centre, {}, {400, 30},
                               TextAnchor::MiddleCenter);

  auto counter = [&](const char* name, const char* sprite, float x, Label*& text, Button*& shop) {
    Image& back = UIFactory::CreateImage(root, name, "panel-dark", TopRight, {x, -60}, {300, 84});
    back.RaycastTarget = false;
    Transform& t = back.GetTransform();
    UIFactory::CreateImage(t, "Icon", sprite, {0.0f, 0.5f}, {44, 0}, {60, 60}).RaycastTarget = false;
    text = &ShadowedLabel(t, "Amount", "0", 34, {0.0f, 0.5f}, {150, 0}, {140, 60});
    shop = &UIFactory::CreateButton(t, "Shop", "button-green", "+", {1.0f, 0.5f}, {-40, 0}, {60, 60});
  };
  counter("Gold", "coin", -520, hud.GoldText, hud.GoldShopButton);
  counter("Gem", "gem", -190, hud.GemText, hud.GemShopButton);
}

// A plate under the counters, shown by the data manager only while saves fail.
void BuildSaveWarning(Transform& canvas, PlayHud& hud) {
  Image& plate = UIFactory::CreateImage(canvas, "SaveWarning", "panel-dark", {0.5f, 1.0f}, {0, -170}, {1100, 64});
  plate.RaycastTarget = false;
  plate.Tint = Color(0.75f, 0.15f, 0.1f, 0.95f);
  Label& text = ShadowedLabel(plate.GetTransform(), "Text", "", 30, Centre, {}, {1060, 56}, TextAnchor::MiddleCenter);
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
  return area.GetGameObject().AddComponent<ItemUI>();
}

void BuildToolBar(Transform& canvas, PlayHud& hud) {
  RectTransform& rect = UIFactory::CreateRect(canvas, "ToolBar", Bottom, {0, 84}, {760, 136});
  rect.GetGameObject().SetActive(false);
  ToolBar& bar = rect.GetGameObject().AddComponent<ToolBar>();
  hud.Bar = &bar;
  Image& back = UIFactory::CreateImage(rect.GetTransform(), "Back", "panel-dark", {0.0f, 0.5f}, {320, 0}, {640, 136});
  back.RaycastTarget = false;
  const float side = 104.0f;
  for (int i = 0; i < PlayHud::SlotCount; ++i) {
    RectTransform& slotRect = UIFactory::CreateRect(back.GetTransform(), "Slot " + std::to_string(i + 1), {0.0f, 0.5f},
                                                    {72.0f + float(i) * 124.0f, 0}, {side + 12, side + 12});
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
    ShadowedLabel(slotRect.GetTransform(), "Key", std::to_string(i + 1), 22, TopLeft, {18, -16}, {30, 26});
    bar.PlaceHolder.push_back(&slot);
  }
  bar._inventoryButton = &UIFactory::CreateButton(rect.GetTransform(), "InventoryButton", "button-orange", "Bag (I)",
                                                  {1.0f, 0.5f}, {-56, 0}, {112, 112});
  bar._slotName = &ShadowedLabel(rect.GetTransform(), "SlotName", "", 36, {0.5f, 1.0f}, {-60, 36}, {600, 50},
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

  Image& panel = UIFactory::CreateImage(root, "Panel", "panel", Centre, {0, 90}, {1180, 700});
  Transform& p = panel.GetTransform();
  ShadowedLabel(p, "Title", "Inventory", 52, {0.5f, 1.0f}, {0, -56}, {600, 70}, TextAnchor::MiddleCenter);
  inventory._closeInventory = &UIFactory::CreateButton(p, "Close", "button-red", "X", TopRight, {-50, -50}, {80, 80});

  Button& tabButton = UIFactory::CreateButton(p, "Tab Blocks", "button-blue", "Blocks", TopLeft, {130, -56}, {200, 70});
  Image& tabHighlight = UIFactory::CreateImage(tabButton.GetTransform(), "Selected", "white", {0.5f, 0.0f}, {0, 4}, {180, 8});
  tabHighlight.RaycastTarget = false;
  tabHighlight.Tint = Gold;
  TabInventory& tab = tabButton.GetGameObject().AddComponent<TabInventory>();
  tab._id = 0;
  tab._button = &tabButton;
  tab.ItemFactory = &items;
  inventory._tabs.push_back(&tab);
  inventory._highlightTab.push_back(&tabHighlight);

  RectTransform& content = UIFactory::CreateRect(p, "Content", {0.5f, 0.5f}, {0, -30}, {1100, 500});
  GridLayout& grid = content.GetGameObject().AddComponent<GridLayout>();
  grid.CellSize = {116, 116};
  grid.Spacing = {12, 12};
  inventory._content = &content.GetGameObject();
  inventory._itemFactory = &items;
  inventory._itemUIPrefab = [](Transform& parent) -> ItemUI& {
    Button& button = UIFactory::CreateButton(parent, "Entry", "card", "", Centre, {}, {116, 116});
    AddEntryParts(button.GetTransform(), 116);
    return button.GetGameObject().AddComponent<ItemUI>();
  };
  ShadowedLabel(p, "Hint", "Pick a block, then tap a slot of the bar below", 28, {0.5f, 0.0f}, {0, 34}, {1000, 40},
                TextAnchor::MiddleCenter);
}

}  // namespace

PlayHud PlayHud::Build(UIManager& manager, const ItemFactory& items) {
  PlayHud hud;
  hud.Manager = &manager;
  Transform* screens = manager.GetTransform().Find("Screens");
  if (!screens || manager._prefabUIStack.empty()) {
    Log::Error("The world interface has no screens canvas or play screen");
    return hud;
  }
  BuildHome(*manager._prefabUIStack[0], hud);
  BuildInventory(*screens, items, hud);
  BuildToolBar(*screens, hud);
  BuildSaveWarning(*screens, hud);
  // Above the bar, which the icon flies into.
  hud.Inventory->_tempItemUI = &UIFactory::CreateImage(*screens, "FlyingIcon", "", Centre, {}, {80, 80});
  hud.Inventory->_tempItemUI->RaycastTarget = false;
  hud.Inventory->_tempItemUI->PreserveAspect = true;
  hud.Inventory->_tempItemUI->GetGameObject().SetActive(false);

  manager._prefabUIStack.push_back(hud.Inventory);
  manager._prefabUIStack.push_back(hud.Bar);
  hud.Home->RelatedUI.push_back(hud.Bar);
  hud.Inventory->RelatedUI = {hud.Bar};
  hud.Bar->_inventoryManager = hud.Inventory;
  return hud;
}

void PlayHud::ConnectTo(DataManager& data) const {
  data.GoldText = GoldText;
  data.GemText = GemText;
  data._toggleShopCoinGold = GoldShopButton;
  data._toggleShopCoinGem = GemShopButton;
  data._uiManager = Manager;
  data._expSlider = ExpSlider;
  data._level = LevelText;
  data._expText = ExpText;
  data._nameText = NameText;
  data._saveWarning = SaveWarning;
  data._saveWarningPlate = SaveWarningPlate;
}

}  // namespace Stonemere
