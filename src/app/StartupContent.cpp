#include "app/StartupContent.h"

#include <chrono>
#include <utility>

#include "data/PlayerBuildingFolder.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/ContentFolder.h"
#include "platform/voxel/BlockTypeList.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

StartupContent::StartupContent(std::filesystem::path dataFolder)
    : _catalogs(std::async(std::launch::async, [folder = std::move(dataFolder)] {
        const auto start = std::chrono::steady_clock::now();
        Catalogs catalogs = LoadCatalogs(folder);
        catalogs.Ms = MsSince(start);
        return catalogs;
      })),
      _sounds(std::async(std::launch::async, [] {
        const auto start = std::chrono::steady_clock::now();
        std::shared_ptr<const SoundLibrary> library = SoundLibrary::LoadContent();
        return Sounds{std::move(library), MsSince(start)};
      })) {}

// A future of std::async joins its thread as it goes; these two say so in one place.
StartupContent::~StartupContent() {
  if (_catalogs.valid()) _catalogs.wait();
  if (_sounds.valid()) _sounds.wait();
}

// The catalogs are checked against the block types they name, and the world and terrain settings
// are read, so that a content error stops the start rather than leaving a world without land.
StartupContent::Catalogs StartupContent::LoadCatalogs(const std::filesystem::path& dataFolder) {
  Catalogs result;
  BlockTypeList blockTypes;
  auto catalogs = std::make_unique<GameCatalogs>();
  if (!blockTypes.LoadFile(ContentFolder::File("blocks.json"), result.Error) ||
      !GameCatalogs::Load(ContentFolder::Path(), blockTypes, *catalogs, result.Error) ||
      !WorldContentLoader::Check(ContentFolder::Path(), result.Error))
    return result;
  // The buildings made with the capture tool join after the shipped ones.
  PlayerBuildingFolder::Join(dataFolder, blockTypes, int(catalogs->Levels.LevelDatas.size()), catalogs->Buildings);
  result.Loaded = std::move(catalogs);
  return result;
}

std::unique_ptr<GameCatalogs> StartupContent::TakeCatalogs(std::string& error) {
  Catalogs taken = _catalogs.get();
  _catalogsMs = taken.Ms;
  error = std::move(taken.Error);
  return std::move(taken.Loaded);
}

std::shared_ptr<const SoundLibrary> StartupContent::TakeSounds() {
  Sounds taken = _sounds.get();
  _soundsMs = taken.Ms;
  return std::move(taken.Library);
}

}  // namespace Stonemere
