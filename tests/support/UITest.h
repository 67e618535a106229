#pragma once
#include <imgui.h>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRuntime.h"
#include "support/EngineTest.h"

namespace Stonemere::Testing {

// An engine with the interface runtime on a 1920x1080 screen, and a font atlas so labels measure
// real text. Pointer helpers inject input the way the window adapter does.
class UITest : public EngineTest {
 protected:
  UITest() : runtime(engine) {
    Screen::SetSize(1920.0f, 1080.0f);
    if (!ImGui::GetCurrentContext()) {
      ImGui::CreateContext();
      ImGui::GetIO().Fonts->AddFontDefault();
      unsigned char* pixels = nullptr;
      int w = 0, h = 0;
      ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
      // One frame sets up the shared drawing data (curve tessellation, white pixel).
      ImGui::GetIO().DisplaySize = ImVec2(1920, 1080);
      ImGui::NewFrame();
    }
  }
  ~UITest() override { Screen::SetSize(1280.0f, 720.0f); }

  EventSystem& events() { return runtime.Events(); }
  // A full press and release at one point, handled in the next frame.
  void Click(Vector2 at, std::int64_t pointer = EventSystem::MousePointerId) {
    events().InjectPointerDown(pointer, at);
    events().InjectPointerUp(pointer, at);
    Step();
  }

  UIRuntime runtime;
};

}  // namespace Stonemere::Testing
