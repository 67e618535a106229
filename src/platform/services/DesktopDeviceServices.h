#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/services/DeviceServices.h"
#include "platform/services/ServiceSettings.h"

struct ImDrawList;

namespace Stonemere {

class HttpClient;
class IClock;
class Preferences;

// The device services of the desktop game. The message is drawn by the interface pass the
// application adds (DrawMessage); links open through SDL; reachability is a HEAD request to the
// address the service settings name, on the HTTP worker, asked again when the last answer is
// older than their recheck time (never while the settings say offline); the device id is made
// once and kept in the preferences.
class DesktopDeviceServices final : public DeviceServices {
 public:
  static constexpr double MessageSeconds = 2.0;
  using UrlOpener = std::function<bool(const std::string&)>;

  // `clock` gives real seconds (the message's time on screen, the recheck); `openUrl` replaces
  // SDL's opener (tests).
  DesktopDeviceServices(Preferences& preferences, HttpClient& http, ServiceSettings settings, IClock& clock,
                        UrlOpener openUrl = {});
  ~DesktopDeviceServices() override;
  DesktopDeviceServices(const DesktopDeviceServices&) = delete;
  DesktopDeviceServices& operator=(const DesktopDeviceServices&) = delete;

  void ShowMessage(const std::string& message) override;
  bool OpenUrl(const std::string& url) override;
  bool CheckInternet() override;
  std::string DeviceUniqueIdentifier() override;
  std::string ApplicationIdentifier() override { return _settings.ApplicationId; }

  // The message shown now; empty when none is.
  std::string CurrentMessage();
  // Draws the current message low in the middle of a `width` x `height` screen.
  void DrawMessage(ImDrawList& list, float width, float height);

 private:
  void AskReachability();

  Preferences& _preferences;
  HttpClient& _http;
  ServiceSettings _settings;
  IClock& _clock;
  UrlOpener _openUrl;
  std::string _message;
  double _messageUntil = 0.0;
  bool _online = false;
  double _askedAt = 0.0;
  bool _asked = false;
  std::uint64_t _asking = 0;  // the request in flight, 0 when none
};

}  // namespace Stonemere
