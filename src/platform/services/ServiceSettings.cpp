/*
 * Reads the service settings from JSON, checks them and turns the remote source into a URL. Load
 * fills a separate object and replaces the current settings only once the checks have passed, so a
 * refused file leaves them as they were. RemoteConfigSource holds either a web address or a file
 * path; the same prefix test tells them apart while loading and when the URL is built.
 */
#include "platform/services/ServiceSettings.h"

#include <cctype>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {

bool IsWebAddress(const std::string& text) { return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0; }

// A path in a file:// URL: every byte but the plain ones and '/' percent-encoded, so a space,
// '#' or '?' in a folder name stays part of the path.
std::string UrlPath(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string url;
  // Bytes are taken as unsigned: std::isalnum is undefined for negative values, and hex needs
  // indexes from 0 to 15. A space, 0x20, gives 2 and 0 and becomes %20.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      url += char(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

// The store's form of a package name; nothing else reaches the link the device opens.
bool IsApplicationId(const std::string& id) {
  if (id.empty() || id.front() == '.') return false;
  for (const unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '.') return false;
  return true;
}

}  // namespace

bool ServiceSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    // The right side is built before the assignment, so the reason from Read survives at the end
    // of the new message.
    error = "Cannot read the service settings " + file.string() + ": " + error;
    return false;
  }
  ServiceSettings read;
  try {
    const nlohmann::json document = JsonFields::Parse(text, file.string());
    const JsonFields root = JsonFields::Root(document, file.string());
    const JsonFields remote = root.Object("RemoteConfig");
    read.RemoteConfigSource = remote.Get<std::string>("Source", "");
    if (read.RemoteConfigSource.find("://") != std::string::npos && !IsWebAddress(read.RemoteConfigSource))
      remote.Fail("Source", "must be an http:// or https:// address or a file");
    read.RemoteConfigConnectTimeoutMs = remote.Get<long>("ConnectTimeoutMs", read.RemoteConfigConnectTimeoutMs, 1, 600000);
    read.RemoteConfigTimeoutMs = remote.Get<long>("TimeoutMs", read.RemoteConfigTimeoutMs, 1, 600000);
    read.RemoteConfigThrottleSeconds = remote.Get<double>("ThrottleSeconds", read.RemoteConfigThrottleSeconds, 0.0, 86400.0);
    const JsonFields reach = root.Object("Reachability");
    read.ReachabilityUrl = reach.Get<std::string>("Url", "");
    // Empty is allowed, but unlike Source there is no file form here.
    if (!read.ReachabilityUrl.empty() && !IsWebAddress(read.ReachabilityUrl))
      reach.Fail("Url", "must be an http:// or https:// address");
    read.ReachabilityTimeoutMs = reach.Get<long>("TimeoutMs", read.ReachabilityTimeoutMs, 1, 600000);
    read.ReachabilityRecheckSeconds = reach.Get<double>("RecheckSeconds", read.ReachabilityRecheckSeconds, 0.0, 86400.0);
    read.Offline = reach.Get<bool>("Offline", false);
    const JsonFields store = root.Object("Store");
    read.ApplicationId = store.Get<std::string>("ApplicationId", read.ApplicationId);
    if (!IsApplicationId(read.ApplicationId))
      store.Fail("ApplicationId", "must be letters, digits, '_' and '.', not starting with '.'");
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  *this = read;
  return true;
}

bool ServiceSettings::RemoteConfigIsLocalFile() const {
  return !RemoteConfigSource.empty() && !IsWebAddress(RemoteConfigSource);
}

// An empty source is not a local file, so it comes back empty, as a web address comes back
// unchanged.
std::string ServiceSettings::RemoteConfigUrl(const std::filesystem::path& folder) const {
  if (!RemoteConfigIsLocalFile()) return RemoteConfigSource;
  const std::filesystem::path path = std::filesystem::path(RemoteConfigSource).is_absolute()
                                         ? std::filesystem::path(RemoteConfigSource)
                                         : folder / RemoteConfigSource;
  return "file://" + UrlPath(std::filesystem::absolute(path).lexically_normal().string());
}

}  // namespace Stonemere
