#pragma once
#include <string>

namespace Stonemere {

// What the game asks of the device it runs on. No call waits: reachability is the last known
// answer, refreshed in the background.
class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  // A short message over the interface that goes by itself (about 2 s).
  virtual void ShowMessage(const std::string& message) = 0;
  // Opens a store page or web link outside the game; false when nothing could open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  // True when the device was last found to reach the internet.
  virtual bool CheckInternet() = 0;
  // The same for every run on this device (kept with the preferences).
  virtual std::string DeviceUniqueIdentifier() = 0;
  // The game's own identifier in the store (its package name).
  virtual std::string ApplicationIdentifier() = 0;
};

}  // namespace Stonemere
