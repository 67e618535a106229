#pragma once
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "data/GameCatalogs.h"

namespace Stonemere {

class SoundLibrary;

// What the game prepares from its content before the first scene: the catalogs (checked against
// the block types they name and the world's settings, with the buildings made with the capture
// tool joined) and the synthesised sounds. Neither needs the window or GL, so each is made on a
// thread of its own from construction on, while the main thread opens the window. Whatever way
// the start goes, both threads are joined before this is gone.
class StartupContent {
 public:
  explicit StartupContent(std::filesystem::path dataFolder);
  ~StartupContent();
  StartupContent(const StartupContent&) = delete;
  StartupContent& operator=(const StartupContent&) = delete;

  // The catalogs, once loaded (waiting for them if they are not); null on a content error, with
  // `error` naming the file and the problem. Once only.
  std::unique_ptr<GameCatalogs> TakeCatalogs(std::string& error);
  // The sounds, once synthesised (waiting for them if they are not); a sound file that does not
  // read leaves the library empty, logged. Once only.
  std::shared_ptr<const SoundLibrary> TakeSounds();
  // How long each took on its thread, once taken: for the start-up log line.
  double CatalogsMs() const { return _catalogsMs; }
  double SoundsMs() const { return _soundsMs; }

 private:
  struct Catalogs {
    std::unique_ptr<GameCatalogs> Loaded;
    std::string Error;
    double Ms = 0.0;
  };
  struct Sounds {
    std::shared_ptr<const SoundLibrary> Library;
    double Ms = 0.0;
  };
  static Catalogs LoadCatalogs(const std::filesystem::path& dataFolder);

  std::future<Catalogs> _catalogs;
  std::future<Sounds> _sounds;
  double _catalogsMs = 0.0;
  double _soundsMs = 0.0;
};

}  // namespace Stonemere
