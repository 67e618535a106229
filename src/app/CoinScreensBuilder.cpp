/*
 * Builds the coin shop, the dialog for too few coins and the one for running out of blocks, and
 * connects them to the player's data. Build creates the three screens, links them to one another
 * and to the HUD's counters, and registers them on the stack. Connect, which must come after it,
 * gives DataManager the links that open them and subscribes them to its events, so a shortage
 * noticed in the data ends up as a filled-in dialog. Adverts are wired last and are optional.
 */
#include "app/CoinScreensBuilder.h"

#include <string>

#include "app/Advertising.h"
#include "app/PlayHud.h"
#include "app/WorldInterface.h"
#include "data/DataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "player/SoundManager.h"
#include "services/AdManager.h"
#include "ui/CoinShop.h"
#include "ui/InventoryManager.h"
#include "ui/NotEnoughCoin.h"
#include "ui/RunOutBlock.h"
#include "ui/ShopCounterRelease.h"
#include "ui/ShopItem.h"
#include "ui/ToolBar.h"
#include "ui/UIManager.h"

namespace Stonemere {

namespace {

const Vector2 Centre{0.5f, 0.5f}, TopLeft{0.0f, 1.0f}, TopRight{1.0f, 1.0f};
const Color Gold{1.0f, 0.86f, 0.3f, 1.0f};

// What each offer gives and costs: gold for gems on the gold tab, gems for gold on the gem tab.
struct Offer {
  int GoldAdd, GemAdd, GoldTake, GemTake;
};
// The gold given per gem rises with size: 100, 120, then 150.
constexpr Offer GoldOffers[] = {{500, 0, 0, 5}, {1200, 0, 0, 10}, {3000, 0, 0, 20}};
// The gold asked per gem falls with size: 200, about 167, then 150. Since no gold offer pays more
// than 150 per gem, buying gems and changing them back cannot make a profit; keep that relation
// when editing either table.
constexpr Offer GemOffers[] = {{0, 5, 1000, 0}, {0, 12, 2000, 0}, {0, 30, 4500, 0}};
constexpr int FlyingIcons = 6;

// Does the common text set-up for these screens; unlike a fixed dialog label it takes the anchor,
// so titles can hang from the panel's top and hints from its bottom.
Label& Text(Transform& parent, const char* name, std::string text, float size, Vector2 anchor, Vector2 at, Vector2 box) {
  Label& label = UIFactory::CreateLabel(parent, name, std::move(text), size, anchor, at, box);
  label.Alignment = TextAnchor::MiddleCenter;
  label.ShadowColor = Color(0, 0, 0, 0.6f);
  label.MinFontSize = SmallestTextSize;
  return label;
}

Button& TextButton(Transform& parent, const char* name, const char* sprite, const char* text, Vector2 anchor, Vector2 at,
                   Vector2 size) {
  Button& button = UIFactory::CreateButton(parent, name, sprite, text, anchor, at, size);
  // The caption is a child object named \"Text\". If it or its label is not there, the button is
  // returned as it is.
  if (Transform* child = button.GetTransform().Find("Text"))
    if (Label* label = child->GetGameObject().GetComponent<Label>()) label->MinFontSize = SmallestTextSize;
  return button;
}

// Pictures let the pointer through, so an icon laid over a button does not block its taps.
Image& Picture(Transform& parent, const char* name, const char* sprite, Vector2 anchor, Vector2 at, Vector2 size) {
  Image& image = UIFactory::CreateImage(parent, name, sprite, anchor, at, size);
  image.RaycastTarget = false;
  image.PreserveAspect = true;
  return image;
}

// A dialog screen whose dimmed shade is a button: what tapping around the panel does.
template <typename T>
T& Dialog(Transform& screens, const char* name, Vector2 panelSize, Transform*& panel, Button*& shade) {
  T& screen = DialogScreen<T>(screens, name, panelSize, panel);
  // Relies on DialogScreen having made a child called \"Shade\"; the result is used without a
  // check, so the two names must stay equal.
  GameObject& dim = screen.GetTransform().Find("Shade")->GetGameObject();
  shade = &dim.AddComponent<Button>();
  // White for hover and press keeps the large shade from changing colour under the pointer like an
  // ordinary button.
  shade->HighlightedColor = shade->PressedColor = Color::White();
  return screen;
}

// Which amount is not zero decides the kind of offer. For {500, 0, 0, 5} the card shows a coin
// with \"+500\" and a button reading 5 beside a gem. An offer is expected to give one currency and
// take the other.
ShopItem& BuildOffer(Transform& page, int index, const Offer& offer) {
  const float pitch = 300.0f;
  // Cards stand at -300, 0 and 300 for indexes 0, 1 and 2. Being 270 wide they leave gaps of 30
  // and fit the 900 wide page.
  Image& card = UIFactory::CreateImage(page, "Offer " + std::to_string(index + 1), "card", Centre,
                                       {pitch * (float(index) - 1.0f), 0}, {270, 360});
  Transform& c = card.GetTransform();
  const bool gold = offer.GoldAdd != 0;
  Picture(c, "Icon", gold ? "coin" : "gem", Centre, {0, 70}, {130, 130});
  // Dark on the light card: white text does not read there.
  Label& amount = Text(c, "Amount", "+" + std::to_string(gold ? offer.GoldAdd : offer.GemAdd), 44, Centre, {0, -40},
                       {240, 60});
  amount.Tint = Color(0.3f, 0.2f, 0.1f, 1.0f);
  amount.ShadowColor = Color::Clear();
  const int price = offer.GoldTake != 0 ? offer.GoldTake : offer.GemTake;
  Button& buy = TextButton(c, "Purchase", "button-green", std::to_string(price).c_str(), {0.5f, 0.0f}, {-22, 60},
                           {190, 76});
  Picture(c, "PriceIcon", offer.GoldTake != 0 ? "coin" : "gem", {0.5f, 0.0f}, {96, 60}, {54, 54});
  ShopItem& item = card.GetGameObject().AddComponent<ShopItem>();
  // The amounts traded come from the same offer as the texts above, so what the card says and what
  // the item holds cannot drift apart.
  item._amountGoldAdd = offer.GoldAdd;
  item._amountGemAdd = offer.GemAdd;
  item._amountGoldTake = offer.GoldTake;
  item._amountGemTake = offer.GemTake;
  item._purchase = &buy;
  return item;
}

// Taking the array by reference fixes its length at three at compile time, matching the loop and
// the three card positions. Items are appended in order from left to right.
GameObject& BuildPage(Transform& panel, const char* name, const Offer (&offers)[3], std::vector<ShopItem*>& items) {
  RectTransform& page = UIFactory::CreateRect(panel, name, Centre, {0, -40}, {900, 380});
  for (int i = 0; i < 3; ++i) items.push_back(&BuildOffer(page.GetTransform(), i, offers[i]));
  return page.GetGameObject();
}

// The icons that fly from an offer to a HUD counter, above every screen.
GameObject& BuildFlyingIcons(Transform& screens, const char* name, const char* sprite) {
  // The icons start at zero scale under a hidden parent, so switching the parent on does not flash
  // them at full size before they are animated.
  RectTransform& parent = UIFactory::CreateRect(screens, name, Centre, {}, {10, 10});
  for (int i = 0; i < FlyingIcons; ++i)
    Picture(parent.GetTransform(), "Icon", sprite, Centre, {}, {64, 64}).Rect().LocalScale = Vector3::Zero();
  parent.GetGameObject().SetActive(false);
  return parent.GetGameObject();
}

CoinShop& BuildShop(Transform& screens) {
  Transform* p = nullptr;
  Button* shade = nullptr;
  CoinShop& shop = Dialog<CoinShop>(screens, "CoinShop", {1020, 700}, p, shade);
  Transform& panel = *p;
  Text(panel, "Title", "Shop", 48, {0.5f, 1.0f}, {0, -60}, {300, 70});
  shop._goBack = &TextButton(panel, "Back", "button-red", "X", TopRight, {-55, -55}, {80, 80});
  // The button and highlight are passed as references to the shop's own pointers, so one call both
  // builds a tab and stores its two parts.
  auto tab = [&](const char* name, const char* text, float x, Button*& button, GameObject*& highlight) {
    button = &TextButton(panel, name, "button-blue", text, TopLeft, {x, -60}, {170, 70});
    Image& mark = UIFactory::CreateImage(button->GetTransform(), "Selected", "white", {0.5f, 0.0f}, {0, 4}, {150, 8});
    mark.RaycastTarget = false;
    mark.Tint = Gold;
    highlight = &mark.GetGameObject();
  };
  tab("Tab Gold", "Coins", 120, shop._buttonTabGold, shop._highlightTabGold);
  tab("Tab Gem", "Gems", 310, shop._buttonTabGem, shop._highlightTabGem);
  // The pages lie on the same spot in the panel, so only one of them is meant to be visible at a
  // time.
  shop._shopGold = &BuildPage(panel, "Gold Page", GoldOffers, shop._shopItemGold);
  shop._shopGem = &BuildPage(panel, "Gem Page", GemOffers, shop._shopItemGem);
  shop.TrackingFromUIStack = FROM::_play_screen;
  return shop;
}

NotEnoughCoin& BuildShortage(Transform& screens) {
  Transform* p = nullptr;
  Button* shade = nullptr;
  NotEnoughCoin& dialog = Dialog<NotEnoughCoin>(screens, "NotEnoughCoin", {820, 620}, p, shade);
  // Tapping outside the panel counts as a second way to leave, next to the X button.
  dialog._otherExit = shade;
  Transform& panel = *p;
  dialog._textTitle = &Text(panel, "Title", "NOT ENOUGH COIN", 46, {0.5f, 1.0f}, {0, -64}, {640, 70});
  dialog._exit = &TextButton(panel, "Exit", "button-red", "X", TopRight, {-55, -55}, {80, 80});
  dialog._goldIcon = &Picture(panel, "Gold", "coin", Centre, {0, 100}, {140, 140}).GetGameObject();
  dialog._gemIcon = &Picture(panel, "Gem", "gem", Centre, {0, 100}, {140, 140}).GetGameObject();
  dialog._text = &Text(panel, "Text", "You need more coin!", 36, Centre, {0, -20}, {700, 60});
  dialog._goToShop = &TextButton(panel, "GoToShop", "button-blue", "Shop", {0.5f, 0.0f}, {-170, 90}, {280, 90});
  // Created without a caption because the amount and its currency icon are added as children
  // below.
  dialog._buy = &TextButton(panel, "Buy", "button-green", "", {0.5f, 0.0f}, {170, 90}, {280, 90});
  Transform& buy = dialog._buy->GetTransform();
  dialog._textBuy = &Text(buy, "Amount", "+500", 36, Centre, {-30, 0}, {150, 70});
  dialog._goldIconBuy = &Picture(buy, "GoldBuy", "coin", Centre, {70, 0}, {56, 56}).GetGameObject();
  dialog._gemIconBuy = &Picture(buy, "GemBuy", "gem", Centre, {70, 0}, {56, 56}).GetGameObject();
  // Gold and gem pictures overlap in pairs. The dialog starts in its gold form, which matches the
  // texts set above, until SetCoinNeed is given the currency that is short.
  dialog._gemIcon->SetActive(false);
  dialog._gemIconBuy->SetActive(false);
  Text(panel, "AdvertHint", "Watch an advert", SmallestTextSize, {0.5f, 0.0f}, {170, 170}, {280, 40});
  return dialog;
}

RunOutBlock& BuildRunOut(Transform& screens, const ItemFactory& items) {
  Transform* p = nullptr;
  Button* shade = nullptr;
  RunOutBlock& dialog = Dialog<RunOutBlock>(screens, "RunOutBlock", {820, 620}, p, shade);
  dialog._otherExit = shade;
  Transform& panel = *p;
  Text(panel, "Title", "Out of blocks", 46, {0.5f, 1.0f}, {0, -64}, {640, 70});
  dialog._exit = &TextButton(panel, "Exit", "button-red", "X", TopRight, {-55, -55}, {80, 80});
  // The sprite is empty because the block is not known yet; SetBlock receives its id later.
  dialog._icon = &Picture(panel, "Icon", "", Centre, {0, 70}, {180, 180});
  dialog._itemFactory = &items;
  dialog._buyNow = &TextButton(panel, "BuyNow", "button-green", "", {0.5f, 0.0f}, {-170, 90}, {280, 90});
  // The price is read from RunOutBlock::Price and follows it, but the \"100\" here and on the
  // refill button is plain text and has to be edited by hand if the quantity changes.
  Text(dialog._buyNow->GetTransform(), "Price", "100 for " + std::to_string(RunOutBlock::Price), 32, Centre, {-28, 0},
       {210, 70});
  Picture(dialog._buyNow->GetTransform(), "Coin", "coin", Centre, {104, 0}, {50, 50});
  dialog._refill = &TextButton(panel, "Refill", "button-blue", "100 free", {0.5f, 0.0f}, {170, 90}, {280, 90});
  Text(panel, "AdvertHint", "Watch an advert", SmallestTextSize, {0.5f, 0.0f}, {170, 170}, {280, 40});
  return dialog;
}

// A plain function, so it can be added to several events as it is; without a sound manager it does
// nothing.
void PlaySound(int id) {
  if (SoundManager::HasInstance()) SoundManager::Instance()->PlayAudio(id);
}

// A template because it relies only on the three screens having callbacks with the same names. The
// callbacks hold a reference to `ads`, which must therefore outlive the screens.
template <typename T>
void ConnectAdverts(T& screen, AdManager& ads) {
  screen.ShowAdUnit = ScreenAdRequest(ads);
  screen.ShowBanner = [&ads] { ads.ShowBanner(); };
  screen.HideBanner = [&ads] { ads.HideBanner(); };
}

}  // namespace

// Returns three null pointers when there is no canvas to build on, and otherwise sets all three at
// the end, so a partly filled result is not possible.
CoinScreens CoinScreens::Build(const PlayHud& hud, const ItemFactory& items) {
  CoinScreens built;
  Transform* screens = hud.Manager ? hud.Manager->GetTransform().Find("Screens") : nullptr;
  if (!screens) {
    Log::Error("The world interface has no screens canvas for the coin shop");
    return built;
  }
  CoinShop& shop = BuildShop(*screens);
  NotEnoughCoin& shortage = BuildShortage(*screens);
  RunOutBlock& runOut = BuildRunOut(*screens, items);
  // Made after the three screens so that they come later among the canvas's children and are drawn
  // above them.
  shop.EffectGold = &BuildFlyingIcons(*screens, "EffectGold", "coin");
  shop.EffectGem = &BuildFlyingIcons(*screens, "EffectGem", "gem");
  // The counters are optional: without one, the shop simply gets no target position for that
  // currency.
  if (hud.GoldText) shop.GoldPosition = &hud.GoldText->Rect();
  if (hud.GemText) shop.GemPosition = &hud.GemText->Rect();
  shop._toggleShopCoinGold = hud.GoldShopButton;
  shop._toggleShopCoinGem = hud.GemShopButton;
  shop._notEnoughCoin = &shortage;
  if (hud.Home) hud.Home->GetGameObject().AddComponent<ShopCounterRelease>().Shop = &shop;
  // The HUD stays in sight under the shop's shade: the coins and gems bought fly into its counters.
  if (hud.Home) shop.RelatedUI.push_back(hud.Home);
  // Links across the screens can be set only now that all of them exist: the shortage dialog leads
  // to the shop, and the block dialog leads to the shortage one.
  shortage._coinShop = &shop;
  runOut._notEnoughCoin = &shortage;
  hud.Manager->_prefabUIStack.push_back(&shop);
  hud.Manager->_prefabUIStack.push_back(&shortage);
  hud.Manager->_prefabUIStack.push_back(&runOut);
  built.Shop = &shop;
  built.Shortage = &shortage;
  built.RunOut = &runOut;
  return built;
}

// Pass the same `hud` that Build was given. Its manager is used without a check, since the screens
// could not have been built without one. Call it once, because the listeners added here would
// otherwise run twice.
void CoinScreens::Connect(const PlayHud& hud, DataManager& data, AdManager* ads) const {
  if (!Shop || !Shortage || !RunOut) return;
  UIManager& manager = *hud.Manager;
  Shop->Data = Shortage->Data = RunOut->Data = &data;
  // The data manager receives only functions that push a screen, so it can open these three
  // without knowing their classes.
  data._shopCoin = manager.PushLink(Shop);
  data._notEnoughCoin = manager.PushLink(Shortage);
  data._runOutBlock = manager.PushLink(RunOut);
  // The handlers copy the screen pointer instead of capturing `this`, so they do not depend on
  // this CoinScreens value staying alive.
  data.CoinShopActiveTargetTab.Add([shop = Shop](int tab) { shop->ActiveTargetTab(tab); });
  data.NotEnoughCoinSetCoinNeed.Add([dialog = Shortage](TypeCoin type, FROM from) { dialog->SetCoinNeed(type, from); });
  data.RunOutBlockSetBlock.Add([dialog = RunOut](int id) { dialog->SetBlock(id); });
  if (hud.Inventory) {
    // The inventory gets its own route to the dialog, with a direct pointer and a separate event,
    // beside the one through the data manager.
    hud.Inventory->_runOutBlock = RunOut;
    hud.Inventory->RunOutBlockSetBlock.Add([dialog = RunOut](int id) { dialog->SetBlock(id); });
  }
  // A refill changes the stock behind the tool bar's back, so the bar is told to refresh its
  // numbers.
  if (hud.Bar) RunOut->StockRefilled.Add([bar = hud.Bar] { bar->UpdateAmounts(); });
  Shop->PlayAudio.Add(PlaySound);
  RunOut->PlayAudio.Add(PlaySound);
  // Only advert wiring may follow this line; anything the game needs without adverts belongs above
  // it.
  if (!ads) return;
  ConnectAdverts(*Shop, *ads);
  ConnectAdverts(*Shortage, *ads);
  ConnectAdverts(*RunOut, *ads);
  // Reward videos go to the two shortage dialogs only; the shop sells for coins and gems and gets
  // none.
  Shortage->ShowRewardVideo = ScreenRewardRequest(*ads);
  RunOut->ShowRewardVideo = ScreenRewardRequest(*ads);
}

}  // namespace Stonemere
