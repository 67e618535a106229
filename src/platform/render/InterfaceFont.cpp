/*
 * Loads the first DejaVu Sans face that exists and that ImGui accepts, bold before regular; if
 * neither works it logs a warning and takes ImGui's built-in font.
 */
#include "platform/render/InterfaceFont.h"

#include <imgui.h>

#include <filesystem>

#include "platform/engine/Log.h"

namespace Stonemere {

void InterfaceFont::Load(ImGuiIO& io) {
  const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const char* path : candidates)
    if (std::filesystem::exists(path) && io.Fonts->AddFontFromFileTTF(path, BaseSize)) return;
  Log::Warning("The interface font DejaVu Sans was not found; using the built-in font");
  io.Fonts->AddFontDefault();
}

}  // namespace Stonemere
