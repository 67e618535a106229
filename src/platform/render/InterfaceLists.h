#pragma once
#include <imgui.h>

#include <vector>

namespace Stonemere {

// A copy of one frame's interface draw lists (Dear ImGui's output), so they can be drawn
// later where the GL context is while the main thread builds the next frame's.
class InterfaceLists {
 public:
  explicit InterfaceLists(const ImDrawData& data);
  // Draws the lists with the GL backend (a GL command).
  void Draw();

 private:
  struct List {
    std::vector<ImDrawCmd> Commands;
    std::vector<ImDrawVert> Vertices;
    std::vector<ImDrawIdx> Indices;
  };
  std::vector<List> _lists;
  ImVec2 _displayPos, _displaySize, _framebufferScale;
  int _vertexCount = 0, _indexCount = 0;
};

}  // namespace Stonemere
