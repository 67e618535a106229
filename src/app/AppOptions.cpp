/*
 * Turns the command line into an AppOptions record and supplies the default data folder and the
 * help text. Parse makes one pass from left to right: it fills in the default folder, then lets
 * each argument overwrite its field, so a repeated option keeps its last value. The first bad
 * argument ends the pass with a message, leaving the record partly filled. Numbers go through one
 * strict parser and are range-checked before they are narrowed to int.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace Stonemere {

// One static string joined from adjacent literals, so the caller must not free it. It is kept by
// hand: an option added to Parse needs its lines here, and the defaults quoted repeat the
// initialisers in AppOptions.
const char* AppOptions::HelpText() {
  return "Usage: stonemere [options]\n"
         "  --data-dir DIR     where saves, the log and screenshots go\n"
         "                     (default $XDG_DATA_HOME/stonemere, or ~/.local/share/stonemere)\n"
         "  --config-dir DIR   deployment settings such as the save-file key (default: config/)\n"
         "  --width N          window width in pixels (default 1280)\n"
         "  --height N         window height in pixels (default 720)\n"
         "  --fullscreen       start in full screen (F11 toggles)\n"
         "  --touch            play with the touch controls, the mouse acting as a finger\n"
         "  --scene NAME       first scene (default Menu; the game's scenes load through the\n"
         "                     loading scene)\n"
         "  --spawn X Z        start the world's player over the column X, Z instead of the\n"
         "                     searched spawn (to look at a given place)\n"
         "  --frames N         run N frames, then quit\n"
         "  --screenshot FILE  save the last frame as a PNG (use with --frames)\n"
         "  --frame-report FILE\n"
         "                     write per-frame CPU times (frame, render submission) as CSV\n"
         "  --heavy-auto-save  before every auto-save, change 1,000 chunks and grow the record to\n"
         "                     about 2 MB (developers: with --frame-report, the saving frames)\n"
         "  --no-render-thread draw on the main thread instead of a render thread of its own\n"
         "  --headless         run without a window (tests, benchmarks)\n"
         "  --soak SECONDS     play SECONDS of game time with random input, checking the game's\n"
         "                     state every second; fails when something is broken\n"
         "  --wall-clock       count the --soak SECONDS on the wall clock (headless play runs\n"
         "                     faster than real time)\n"
         "  --show-ad KIND     show an advert (interstitial, rewarded or banner) as soon as one\n"
         "                     has loaded, to look at it\n"
         "  --show-dialog NAME open a building dialog (complete, finish, remove or map) or show\n"
         "                     the building progress bar (progress) once the world is up\n"
         "  --level-up N       gain N levels once the play screen is up, to look at the level-up\n"
         "                     popup\n"
         "  --preview-building ID\n"
         "                     open the placement preview on catalog building ID whenever the\n"
         "                     play screen shows (to look at the preview without the shop)\n"
         "  --spawn-enemy KIND place an enemy of KIND (content/enemies.json: Zombie, Boar) in\n"
         "                     front of the player once it walks (to look at enemies)\n"
         "  --help             show this text\n";
}

// Tries three places in order and only builds a path; no folder is created here. A variable that
// is set but empty counts as unset, since it would otherwise give a path relative to the working
// directory.
std::filesystem::path AppOptions::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "stonemere";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "stonemere";
  return std::filesystem::current_path() / "stonemere-data";
}

namespace {
// Accepts the text only when the whole of it is a decimal number that fits a long: "12" and "-5"
// pass, "12px" stops at 'p' and fails. `out` may be written even when the result is false.
bool ParseInt(std::string_view text, long& out) {
  // strtol would stop at the terminator of an empty text, which looks like a complete parse of 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  out = std::strtol(copy.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE;
}
}  // namespace

// Returns nullopt on success. Fields without an option on the command line keep what the caller
// passed in, except DataDir, which is reset first.
std::optional<std::string> AppOptions::Parse(int argc, char** argv, AppOptions& out) {
  out.DataDir = DefaultDataDir();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it as an option. It
    // is taken even if it starts with a dash, which lets --spawn have negative coordinates. With
    // nothing left, `v` stays as it was.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    long n = 0;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad argument later still returns an error.
      out.ShowHelp = true;
    } else if (arg == "--fullscreen") {
      out.Fullscreen = true;
    } else if (arg == "--headless") {
      out.Headless = true;
    } else if (arg == "--touch") {
      out.Touch = true;
    } else if (arg == "--wall-clock") {
      out.SoakWallClock = true;
    } else if (arg == "--heavy-auto-save") {
      out.HeavyAutoSave = true;
    } else if (arg == "--no-render-thread") {
      out.RenderThread = false;
    } else if (arg == "--data-dir") {
      if (!value(v)) return "--data-dir needs a folder";
      out.DataDir = std::string(v);
    } else if (arg == "--config-dir") {
      if (!value(v)) return "--config-dir needs a folder";
      out.ConfigDir = std::string(v);
    } else if (arg == "--screenshot") {
      if (!value(v)) return "--screenshot needs a file name";
      out.Screenshot = std::string(v);
    } else if (arg == "--frame-report") {
      if (!value(v)) return "--frame-report needs a file name";
      out.FrameReport = std::string(v);
    } else if (arg == "--show-ad") {
      // The match is exact and case-sensitive.
      if (!value(v) || (v != "interstitial" && v != "rewarded" && v != "banner"))
        return "--show-ad needs interstitial, rewarded or banner";
      out.ShowAd = std::string(v);
    } else if (arg == "--show-dialog") {
      if (!value(v) || (v != "complete" && v != "finish" && v != "remove" && v != "map" && v != "progress"))
        return "--show-dialog needs complete, finish, remove, map or progress";
      out.ShowDialog = std::string(v);
    } else if (arg == "--spawn-enemy") {
      // An empty kind is refused because an empty SpawnEnemy means that no enemy was asked for.
      // Whether the kind exists is not checked here.
      if (!value(v) || v.empty()) return "--spawn-enemy needs an enemy kind";
      out.SpawnEnemy = std::string(v);
    } else if (arg == "--scene") {
      // Any name passes here; Application::StartSceneExists refuses an unknown one and lists those
      // registered.
      if (!value(v)) return "--scene needs a scene name";
      out.StartScene = std::string(v);
    } else if (arg == "--spawn") {
      long x = 0, z = 0;
      std::string_view zText;
      const long most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
      // The order matters: `||` runs left to right, so X is consumed and parsed before Z. For
      // "--spawn 10 -20", `i` moves on twice. The bounds are tested on the longs because
      // 3000000000 can fit a long but not the int it is cast to.
      if (!value(v) || !ParseInt(v, x) || !value(zText) || !ParseInt(zText, z) || x < least || x > most || z < least ||
          z > most)
        return "--spawn needs two whole numbers, the column's X and Z";
      out.SpawnColumn = Vector2Int{int(x), int(z)};
    } else if (arg == "--preview-building") {
      // 0 is a valid id here, so the field is an optional rather than using 0 for "not given".
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > std::numeric_limits<int>::max())
        return "--preview-building needs a catalog id (a whole number from 0)";
      out.PreviewBuilding = int(n);
    } else if (arg == "--width" || arg == "--height" || arg == "--frames" || arg == "--soak" ||
               arg == "--level-up") {
      // Frames and SoakSeconds are stored as long and need no tighter limit; the other three are
      // cast to int.
      const long most = arg == "--frames" || arg == "--soak" ? std::numeric_limits<long>::max() : std::numeric_limits<int>::max();
      // Zero and negatives are refused, so "--frames 0" returns "--frames needs a positive whole
      // number" and the -1 that means "no limit" can only come from the default.
      if (!value(v) || !ParseInt(v, n) || n <= 0 || n > most) return std::string(arg) + " needs a positive whole number";
      if (arg == "--width") out.Width = int(n);
      if (arg == "--height") out.Height = int(n);
      if (arg == "--frames") out.Frames = n;
      if (arg == "--soak") out.SoakSeconds = n;
      if (arg == "--level-up") out.LevelUp = int(n);
    } else {
      return "unknown option " + std::string(arg) + " (see --help)";
    }
  }
  return std::nullopt;
}

}  // namespace Stonemere
