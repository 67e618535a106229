#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/math/Vector2.h"

namespace Stonemere {

// Command-line settings of the game executable.
struct AppOptions {
  std::filesystem::path DataDir;  // default: $XDG_DATA_HOME/stonemere or ~/.local/share/stonemere
  int Width = 1280;
  int Height = 720;
  bool Fullscreen = false;
  bool Headless = false;
  bool Touch = false;
  long Frames = -1;  // run this many frames, then quit; -1 runs until the window closes
  long SoakSeconds = 0;  // play this many seconds with random input, checking the game's state
  bool SoakWallClock = false;  // count the soak's seconds on the wall clock, not in game time
  std::filesystem::path Screenshot;
  std::filesystem::path FrameReport;  // per-frame CPU times, written when the game ends
  bool HeavyAutoSave = false;  // every auto-save writes 1,000 changed chunks and a 2 MB record
  bool RenderThread = true;  // draw on a thread of its own; off, the main thread draws
  std::string StartScene = "Menu";
  std::optional<Vector2Int> SpawnColumn;  // the world's player starts over this column (x, z)
  std::filesystem::path ConfigDir;  // deployment settings; default: the config/ folder found beside the game
  std::string ShowAd;  // "interstitial", "rewarded" or "banner": shown as soon as one has loaded
  std::string ShowDialog;  // "complete", "finish", "remove", "map" or "progress": shown once the world is up
  int LevelUp = 0;  // levels the player gains once the play screen is up, to look at the level-up popup
  std::optional<int> PreviewBuilding;  // catalog id the placement preview keeps opening on
  std::string SpawnEnemy;  // an enemy kind placed in front of the player once it walks, to look at
  bool ShowHelp = false;

  // Parses argv; returns an error message for bad input.
  static std::optional<std::string> Parse(int argc, char** argv, AppOptions& out);
  static std::filesystem::path DefaultDataDir();
  static const char* HelpText();
};

}  // namespace Stonemere
