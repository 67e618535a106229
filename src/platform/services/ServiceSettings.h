#pragma once
#include <filesystem>
#include <string>

namespace Stonemere {

// Where the outside services are and how long to wait for them: a deployment setting in the
// config folder (services.json), never part of the code. A field of the wrong shape refuses the
// whole file with "<file>: <field>: <problem>", and the services then run without a remote source
// and count the device as offline.
struct ServiceSettings {
  static constexpr const char* FileName = "services.json";

  // The remote settings: an http(s) address, or a file (a relative path is in the config folder).
  std::string RemoteConfigSource;
  long RemoteConfigConnectTimeoutMs = 5000;
  long RemoteConfigTimeoutMs = 10000;
  // How long a throttled source is left alone when it does not say (Retry-After).
  double RemoteConfigThrottleSeconds = 60.0;

  // Reachability: an address asked with HEAD; any answer means the device is online.
  std::string ReachabilityUrl;
  long ReachabilityTimeoutMs = 3000;
  double ReachabilityRecheckSeconds = 30.0;
  // Counts the device as offline without asking (testing without a network).
  bool Offline = false;

  // The game's identifier in the store, for its page there (letters, digits, '_' and '.').
  std::string ApplicationId = "com.stonemere.game";

  bool Load(const std::filesystem::path& file, std::string& error);
  // The remote source as a URL: a file path becomes a file:// URL, resolved against `folder`.
  std::string RemoteConfigUrl(const std::filesystem::path& folder) const;
  bool RemoteConfigIsLocalFile() const;
};

}  // namespace Stonemere
