// The other content files: the world settings, the block face texture recipes and the
// animation controllers. The first byte picks the file, the rest is its text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/render/BlockTextureAtlas.h"
#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/WorldDefinition.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;
using Stonemere::Fuzz::ContentBlockTypes;

namespace {
// Every refusal names the file.
void CheckRefusal(const std::string& error, const char* fileName) {
  if (error.find(fileName) == std::string::npos) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  switch (data[0] % 3) {
    case 0: {
      WorldDefinition world;
      if (!world.LoadText(text, "world.json", ContentBlockTypes(), error)) CheckRefusal(error, "world.json");
      break;
    }
    case 1: {
      BlockTextureAtlas atlas;
      if (!atlas.LoadText(text, "textures.json", error)) CheckRefusal(error, "textures.json");
      break;
    }
    default: {
      if (!AnimatorController::Parse(text, "player.json", error)) CheckRefusal(error, "player.json");
      break;
    }
  }
  return 0;
}
