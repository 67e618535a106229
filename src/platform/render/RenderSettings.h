#pragma once
#include <filesystem>
#include <string>

namespace Stonemere {

class Engine;
class Window;

// The player's display settings, kept in the data folder's preferences as render.json.
class RenderSettings {
 public:
  int ViewDistance = 8;        // chunks, 2 .. 32
  float FieldOfView = 60.0f;   // vertical degrees, 40 .. 110
  bool VSync = true;
  bool Fullscreen = false;

  static constexpr const char* FileName = "render.json";

  // Reads the file; a missing file keeps the defaults. A malformed file or value keeps the
  // defaults for what is wrong, returns false and names the file and the problem in `error`.
  bool Load(const std::filesystem::path& file, std::string& error);
  bool Save(const std::filesystem::path& file, std::string& error) const;

  // Puts the settings into effect: the main cameras' field of view and the worlds' view
  // distance (which their chunk renderers follow) in the engine's scenes, and (with a window)
  // vsync and full screen.
  void Apply(Engine* engine, Window* window) const;

  bool operator==(const RenderSettings&) const = default;
};

}  // namespace Stonemere
