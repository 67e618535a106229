/*
 * Provides timed on-screen messages, link opening, a cached internet check and a stored device id.
 * Messages and reachability both work by comparing times from _clock when asked, with no timer of
 * their own. CheckInternet returns the last known answer at once and at most starts a new request,
 * whose callback updates the state for later calls.
 */
#include "platform/services/DesktopDeviceServices.h"

#include <SDL.h>
#include <imgui.h>

#include <random>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/HttpClient.h"
#include "platform/services/Preferences.h"
#include "platform/ui/UIFont.h"

namespace Stonemere {

namespace {

constexpr const char* DeviceIdKey = "DeviceUniqueIdentifier";

// Gives 32 hex digits, 8 from each draw, with the lowest byte first: 0x12345678 becomes
// "78563412". Leading zeros are kept, so the length is fixed.
std::string NewDeviceId() {
  std::random_device random;
  static const char hex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 4; ++i) {  // 128 random bits
    const std::uint32_t bits = random();
    for (int shift = 0; shift < 32; shift += 8) {
      id += hex[(bits >> (shift + 4)) & 15];
      id += hex[(bits >> shift) & 15];
    }
  }
  return id;
}

}  // namespace

DesktopDeviceServices::DesktopDeviceServices(Preferences& preferences, HttpClient& http, ServiceSettings settings,
                                             IClock& clock, UrlOpener openUrl)
    : _preferences(preferences), _http(http), _settings(std::move(settings)), _clock(clock), _openUrl(std::move(openUrl)) {
  // Asked at once, so that the answer is in before the first advert wants it.
  AskReachability();
}

DesktopDeviceServices::~DesktopDeviceServices() {
  // The request's callback captures `this`, so it must not be left to run after the object is
  // gone.
  if (_asking) _http.Cancel(_asking);
}

// A new message replaces the current one and starts its time afresh; there is no queue.
void DesktopDeviceServices::ShowMessage(const std::string& message) {
  _message = message;
  _messageUntil = _clock.NowSeconds() + MessageSeconds;
}

std::string DesktopDeviceServices::CurrentMessage() {
  // Expiry happens on reading: the text stays stored until the first call at or after its end
  // time.
  if (!_message.empty() && _clock.NowSeconds() >= _messageUntil) _message.clear();
  return _message;
}

void DesktopDeviceServices::DrawMessage(ImDrawList& list, float width, float height) {
  const std::string message = CurrentMessage();
  if (message.empty()) return;
  // Text is 3% of the screen height but at least 14 pixels: 1080 gives 32.4, while 400 would give
  // 12 and is raised to 14.
  const float size = std::max(14.0f, height * 0.03f);
  ImFont* font = UIFont::ForPixelSize(size);
  if (!font) font = ImGui::GetFont();
  // Measured with the same 80% wrap width that AddText uses below; if they differed, the box would
  // not fit the wrapped text.
  const ImVec2 text = font->CalcTextSizeA(size, width * 0.8f, width * 0.8f, message.c_str());
  const float pad = size * 0.6f;
  const ImVec2 min{(width - text.x) * 0.5f - pad, height * 0.82f - pad};
  const ImVec2 max{(width + text.x) * 0.5f + pad, height * 0.82f + text.y + pad};
  list.AddRectFilled(min, max, IM_COL32(30, 30, 30, 220), size * 0.8f);
  list.AddText(font, size, ImVec2{min.x + pad, min.y + pad}, IM_COL32(255, 255, 255, 255), message.c_str(), nullptr,
               width * 0.8f);
}

bool DesktopDeviceServices::OpenUrl(const std::string& url) {
  const bool opened = _openUrl ? _openUrl(url) : SDL_OpenURL(url.c_str()) == 0;
  // The query part is left out of the log, as it can carry personal data. With no '?' the whole
  // address is logged.
  if (!opened) Log::Warning("Cannot open the link " + url.substr(0, url.find('?')));
  return opened;
}

bool DesktopDeviceServices::CheckInternet() {
  if (_settings.Offline) return false;
  // Asks again only when no request is in flight and an earlier one was made. The result is false
  // until the first answer arrives.
  if (!_asking && _asked && _clock.NowSeconds() - _askedAt >= _settings.ReachabilityRecheckSeconds) AskReachability();
  return _online;
}

void DesktopDeviceServices::AskReachability() {
  // With no address set nothing is ever asked, so CheckInternet keeps returning false.
  if (_settings.Offline || _settings.ReachabilityUrl.empty()) return;
  HttpRequest request;
  request.Method = "HEAD";
  request.Url = _settings.ReachabilityUrl;
  request.ConnectTimeoutMs = request.TimeoutMs = _settings.ReachabilityTimeoutMs;
  _asked = true;
  _askedAt = _clock.NowSeconds();
  _asking = _http.Send(std::move(request), [this](const HttpResponse& response) {
    _asking = 0;
    // Any answer, whatever its status, came over the internet.
    _online = response.Received;
    // Restarts the recheck time at the answer, so a slow request does not use up part of the wait.
    _askedAt = _clock.NowSeconds();
  });
}

std::string DesktopDeviceServices::DeviceUniqueIdentifier() {
  std::string id = _preferences.GetString(DeviceIdKey);
  if (id.empty()) {
    id = NewDeviceId();
    _preferences.SetString(DeviceIdKey, id);
    // Saved straight away, so the id is kept even if the program ends abruptly.
    _preferences.Save();
  }
  return id;
}

}  // namespace Stonemere
