#pragma once

namespace Stonemere {

class Preferences;

// The outside services the application made for an engine (links, not owners; null in tests and
// tools that make none). Components reach them through their scene's engine, as
// `GetEngine()->Services().Prefs`; a scene builder hands them on to what it builds.
struct ServiceLinks {
  Preferences* Prefs = nullptr;
};

}  // namespace Stonemere
