/*
 * Builds a banner strip and a full-screen card once in Awake, then reuses them by changing their
 * content and active state. ShowFullScreen stores the request and its callbacks, and Update
 * advances a timer that controls the close button and pays the reward. Close hides the card, drops
 * an unpaid reward and reports the closing. Banner and card draw from one rotating list of
 * creatives, so showing either moves the other's next choice along.
 */
#include "ui/HouseAdOverlay.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIRuntime.h"
#include "platform/ui/UISprites.h"

namespace Stonemere {

namespace {
const Color Backdrop{0.05f, 0.07f, 0.12f, 0.94f};
const Color Ink{0.16f, 0.18f, 0.24f, 1.0f};
const Color Gold{1.0f, 0.84f, 0.3f, 1.0f};

Label& Text(Transform& parent, const char* name, const std::string& text, float size, Vector2 anchor, Vector2 position,
            Vector2 box) {
  Label& label = UIFactory::CreateLabel(parent, name, text, size, anchor, position, box);
  label.BestFit = true;
  return label;
}
}  // namespace

void HouseAdOverlay::Awake() {
  // The banner is built first and so is the earlier child; where children are drawn in order, the
  // full-screen card covers it.
  BuildBanner();
  BuildFullScreen();
}

// Over the whole screen, taking every press: a card with the building, its name and a line of
// text; the close button in the card's corner, and a rewarded advert's countdown under it.
void HouseAdOverlay::BuildFullScreen() {
  RectTransform& root = UIFactory::CreateStretched(GetTransform(), "HouseAdvert");
  _fullScreen = &root.GetGameObject();
  Image& shade = UIFactory::CreateImage(root.GetTransform(), "Shade", "");
  shade.Rect().Stretch();
  shade.Tint = Backdrop;
  Image& card = UIFactory::CreateImage(root.GetTransform(), "Card", "card");
  card.Rect().Stretch(40, 40, 40, 40);
  // The card and picture ignore presses, leaving them to the shade behind, which fills the screen.
  card.RaycastTarget = false;
  Transform& c = card.GetTransform();
  Label& tag = Text(c, "Tag", "ADVERT", 28, {0.0f, 1.0f}, {110, -50}, {160, 50});
  tag.Tint = Ink.WithAlpha(0.6f);
  // The texts hang under the picture, so they stay together on a tall screen too.
  const Vector2 middle{0.5f, 0.58f};
  // The offsets below are measured from the same anchor. The 560-high picture reaches down to
  // -280; the title, 100 high and centred at -340, starts at -290, and the text line and countdown
  // follow beneath it.
  _picture = &UIFactory::CreateImage(c, "Picture", "", middle, {}, {560, 560});
  _picture->PreserveAspect = true;
  _picture->RaycastTarget = false;
  _title = &Text(c, "Title", "", 64, middle, {0, -340}, {900, 100});
  _title->Tint = Ink;
  Label& line = Text(c, "Line", "New buildings are waiting for you in the shop.", 36, middle, {0, -420}, {900, 60});
  line.Tint = Ink.WithAlpha(0.75f);
  _countdown = &Text(c, "Countdown", "", 44, middle, {0, -500}, {900, 80});
  _countdown->Tint = Ink;
  _close = &UIFactory::CreateButton(c, "Close", "button-red", "X", {1.0f, 1.0f}, {-70, -70}, {96, 96});
  _close->OnClick.Add([this] { Close(); });
  // Shares the corner with the close button; UpdateCountdown shows just one of the two at a time.
  _closeHint = &Text(c, "CloseHint", "", 30, {1.0f, 1.0f}, {-110, -70}, {180, 60});
  _closeHint->Tint = Ink.WithAlpha(0.7f);
  // The active flag is also the record of whether an advert is running, so it must start off or
  // ShowFullScreen would refuse the first request.
  _fullScreen->SetActive(false);
}

// A strip along the bottom edge, the width of the screen.
void HouseAdOverlay::BuildBanner() {
  RectTransform& strip = UIFactory::CreateRect(GetTransform(), "HouseBanner");
  strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  strip.Pivot = {0.5f, 0.0f};
  strip.AnchoredPosition = {0.0f, 0.0f};
  // The anchors span the full width, so a width delta of 0 means exactly the parent's width. The
  // bottom pivot makes the 120 units of height rise from the screen edge.
  strip.SizeDelta = {0.0f, 120.0f};
  _banner = &strip.GetGameObject();
  Image& back = UIFactory::CreateImage(strip.GetTransform(), "Back", "");
  back.Rect().Stretch();
  back.Tint = Backdrop.WithAlpha(1.0f);
  _bannerPicture = &UIFactory::CreateImage(strip.GetTransform(), "Picture", "", {0.0f, 0.5f}, {80, 0}, {100, 100});
  _bannerPicture->PreserveAspect = true;
  _bannerTitle = &Text(strip.GetTransform(), "Title", "", 40, {0.5f, 0.5f}, {0, 0}, {900, 80});
  Label& tag = Text(strip.GetTransform(), "Tag", "AD", 28, {1.0f, 0.5f}, {-60, 0}, {80, 50});
  tag.Tint = Gold;
  _banner->SetActive(false);
}

bool HouseAdOverlay::ShowFullScreen(const HouseAdShow& show, std::function<void()> rewardEarned,
                                    std::function<void()> closed) {
  // A request made while another advert is up is refused, and neither of its callbacks is kept or
  // called.
  if (!_fullScreen || FullScreenShowing()) return false;
  _show = show;
  // For other formats the reward callback is discarded here, so nothing later can pay it.
  _rewardEarned = show.Format == AdFormat::Rewarded ? std::move(rewardEarned) : nullptr;
  _closed = std::move(closed);
  _shownFor = 0.0;
  ShowCreative(NextCreative(), *_picture, *_title, "Build the %s in Stonemere!");
  _fullScreen->SetActive(true);
  // Sets the button and texts at once, replacing what the previous advert left before the first
  // Update. A reward time of zero pays out within this call.
  UpdateCountdown();
  return true;
}

bool HouseAdOverlay::FullScreenShowing() const { return _fullScreen && _fullScreen->ActiveSelf(); }
bool HouseAdOverlay::CloseButtonShowing() const { return FullScreenShowing() && _close->GetGameObject().ActiveSelf(); }

void HouseAdOverlay::Close() {
  if (!FullScreenShowing()) return;
  _fullScreen->SetActive(false);
  _rewardEarned = nullptr;  // closed before the countdown ended: no reward
  if (const std::function<void()> closed = std::move(_closed)) closed();
  _closed = nullptr;
}

void HouseAdOverlay::SetBannerVisible(bool visible) {
  // Repeating the current state returns early, so it does not use up a creative or change the
  // banner on display.
  if (!_banner || _banner->ActiveSelf() == visible) return;
  if (visible) ShowCreative(NextCreative(), *_bannerPicture, *_bannerTitle, "Stonemere: build the %s next!");
  _banner->SetActive(visible);
}

void HouseAdOverlay::Update() {
  if (!FullScreenShowing()) return;
  _shownFor += Time::UnscaledDeltaTime();
  UpdateCountdown();
}

// The close button after its delay (till then the seconds left); a rewarded advert's reward when
// its countdown reaches zero, once.
void HouseAdOverlay::UpdateCountdown() {
  // With a delay of 5 s and 1.2 s shown, 3.8 s are left and rounding up gives "Close in 4". At
  // exactly 0 the button replaces the hint.
  const double closeLeft = _show.CloseAfterSeconds - _shownFor;
  _close->GetGameObject().SetActive(closeLeft <= 0.0);
  _closeHint->GetGameObject().SetActive(closeLeft > 0.0);
  _closeHint->Text = "Close in " + std::to_string(int(std::ceil(closeLeft)));
  if (_show.Format != AdFormat::Rewarded) {
    _countdown->Text = "";
    return;
  }
  const double rewardLeft = _show.RewardSeconds - _shownFor;
  _countdown->Text = rewardLeft > 0.0 ? "Reward in " + std::to_string(int(std::ceil(rewardLeft))) + " s" : "Reward earned!";
  // The stored callback doubles as the unpaid marker. It is emptied before the call, so later
  // updates, or a callback that re-enters this class, cannot pay it again.
  if (rewardLeft <= 0.0 && _rewardEarned) {
    const std::function<void()> earned = std::move(_rewardEarned);
    _rewardEarned = nullptr;
    earned();
  }
}

const Sprite* HouseAdOverlay::PictureShown() const { return _picture ? _picture->SpriteRef : nullptr; }

const HouseAdOverlay::Creative* HouseAdOverlay::NextCreative() {
  // Also keeps the remainder below from dividing by zero.
  if (Creatives.empty()) return nullptr;
  // Three creatives give indexes 0, 1, 2, 0. The pointer refers into the list, so it is used at
  // once and not stored.
  return &Creatives[_nextCreative++ % Creatives.size()];
}

void HouseAdOverlay::ShowCreative(const Creative* creative, Image& picture, Label& title, const char* line) {
  const std::string name = creative ? creative->Name : "next building";
  // The building's rendered icon once the renderer has it; the plain card picture till then.
  UIRuntime* ui = InterfaceOf(*this);
  // Looked up at each showing, so an icon rendered since the last one is picked up.
  const Sprite* icon = creative && ui ? ui->Sprites().Find(creative->Icon) : nullptr;
  picture.SpriteRef = icon ? icon : UISprites::Get("gem");
  std::string text = line;
  // The line must contain %s: without it, find returns npos and replace throws. "Mill" gives
  // "Build the Mill in Stonemere!", and no creative gives "Build the next building in Stonemere!".
  text.replace(text.find("%s"), 2, name);
  title.Text = text;
}

}  // namespace Stonemere
