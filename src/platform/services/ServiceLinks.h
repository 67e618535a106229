#pragma once

namespace Stonemere {

class DeviceServices;
class HttpClient;
class Preferences;
class RemoteConfigService;

// The outside services the application made for an engine (links, not owners; null in tests and
// tools that make none). Components reach them through their scene's engine, as
// `GetEngine()->Services().Prefs`; a scene builder hands them on to what it builds.
struct ServiceLinks {
  Preferences* Prefs = nullptr;
  HttpClient* Http = nullptr;  // its answers are delivered in the engine's PlatformEvents stage
  RemoteConfigService* RemoteConfig = nullptr;
  DeviceServices* Device = nullptr;  // the message, links, reachability, the device id
};

}  // namespace Stonemere
