/*
 * Reads and writes the display settings as JSON and applies them to the running game. Load checks
 * each field separately and gathers the complaints, so one bad value does not cost the player the
 * others. Apply pushes the values into cameras, worlds and the window, and can be called again
 * whenever one of these is new.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonFields.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Window.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

bool RenderSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = "Cannot read the display settings " + file.string() + ": " + error;
    return false;
  }
  nlohmann::json root;
  try {
    root = JsonFields::Parse(text, file.string());
    JsonFields::Root(root, file.string());
  } catch (const JsonFields::Error& e) {
    error = std::string(e.what()) + "; the default display settings are used";
    return false;
  }
  std::string problems;
  // Joins the complaints with semicolons, so a single message names each rejected field.
  auto note = [&](const std::string& p) { problems += (problems.empty() ? "" : "; ") + p; };
  if (root.contains("ViewDistance")) {
    const auto& v = root["ViewDistance"];
    if (v.is_number_integer() && v.get<int>() >= 2 && v.get<int>() <= 32) ViewDistance = v.get<int>();
    else note("\"ViewDistance\" must be a whole number from 2 to 32");
  }
  if (root.contains("FieldOfView")) {
    const auto& v = root["FieldOfView"];
    if (v.is_number() && v.get<double>() >= 40.0 && v.get<double>() <= 110.0) FieldOfView = v.get<float>();
    else note("\"FieldOfView\" must be a number from 40 to 110");
  }
  // Both switches share one check through a pointer to the field each key fills.
  for (auto [key, field] : {std::pair{"VSync", &VSync}, std::pair{"Fullscreen", &Fullscreen}}) {
    if (!root.contains(key)) continue;
    if (root[key].is_boolean()) *field = root[key].get<bool>();
    else note(std::string("\"") + key + "\" must be true or false");
  }
  // Accepted fields are already stored by now. With a ViewDistance of 40 and VSync false, the
  // distance stays as it was, VSync is switched off, and the result is still false.
  if (problems.empty()) return true;
  error = file.string() + ": " + problems + "; defaults used for those";
  return false;
}

bool RenderSettings::Save(const std::filesystem::path& file, std::string& error) const {
  const nlohmann::json root = {
      {"ViewDistance", ViewDistance}, {"FieldOfView", FieldOfView}, {"VSync", VSync}, {"Fullscreen", Fullscreen}};
  return AtomicFile::Write(file, root.dump(2) + "\n", error);
}

// Either argument may be null and its half is skipped; Renderer::MakeView passes no window.
void RenderSettings::Apply(Engine* engine, Window* window) const {
  if (engine) {
    for (Scene* scene : {&engine->Scenes().ActiveScene(), &engine->Scenes().PersistentScene()}) {
      for (Camera* camera : scene->FindObjectsOfType<Camera>())
        if (camera->IsMain) camera->FieldOfView = FieldOfView;
      // The world streams and its renderer draws as far as the world's view distance says.
      for (VoxelWorld* world : scene->FindObjectsOfType<VoxelWorld>()) {
        // The view distance is set first, so the automatic fog distance is asked for with the new
        // value in place.
        world->SetViewDistance(ViewDistance);
        world->SetFogDistance(world->AutomaticFogDistance());
      }
    }
  }
  if (window) {
    window->SetVSync(VSync);
    // The window only offers a toggle, so it is used just when the state differs; otherwise a
    // second Apply would undo the first.
    if (window->IsFullscreen() != Fullscreen) window->ToggleFullscreen();
  }
}

}  // namespace Stonemere
