// The capture tool's compact volume files.
#include <cstdint>
#include <span>
#include <string>

#include "platform/voxel/VoxUtils.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  FastVolume volume;
  std::string error;
  if (!VoxUtils::LoadFastVolume(std::span(data, size), volume, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (volume.Values.size() != std::size_t(volume.SizeX) * std::size_t(volume.SizeY) * std::size_t(volume.SizeZ))
    __builtin_trap();
  // What was read writes back and reads the same.
  FastVolume again;
  if (!VoxUtils::LoadFastVolume(VoxUtils::SaveFastVolume(volume), again, error)) __builtin_trap();
  if (again.Values != volume.Values) __builtin_trap();
  return 0;
}
