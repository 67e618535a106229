#pragma once

struct ImGuiIO;

namespace Stonemere {

// The interface typeface: DejaVu Sans from the system's fonts, ImGui's own as a fallback.
class InterfaceFont {
 public:
  static void Load(ImGuiIO& io);
  static constexpr float BaseSize = 22.0f;
};

}  // namespace Stonemere
