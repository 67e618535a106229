#pragma once
#include <imgui.h>

namespace Stonemere::Bench {

// The interface's drawing context with the default font, once per benchmark run: what the
// window sets up before screens measure their text.
inline void StartInterfaceContext(float width = 1920.0f, float height = 1080.0f) {
  if (ImGui::GetCurrentContext()) return;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->AddFontDefault();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.DisplaySize = ImVec2(width, height);
  ImGui::NewFrame();
}

}  // namespace Stonemere::Bench
