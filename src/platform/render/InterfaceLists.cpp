/*
 * Copies the commands, vertices and indices of a finished interface frame, then rebuilds ImGui's
 * draw data around the copy when it is time to draw. Draw lends the stored vectors to temporary
 * draw lists and takes them back after the backend has run, so nothing is copied a second time.
 */
#include "platform/render/InterfaceLists.h"

#include <memory>

#include "backends/imgui_impl_opengl3.h"

namespace Stonemere {

namespace {
// ImGui's vectors are plain structs: pointing one at our storage lends it without a copy.
// It must be handed back before the list is destroyed, or ImGui would free our storage.
template <typename T>
void Lend(ImVector<T>& to, std::vector<T>& from) {
  to.Data = from.data();
  to.Size = to.Capacity = int(from.size());
}
template <typename T>
void HandBack(ImVector<T>& vector) {
  vector.Data = nullptr;
  vector.Size = vector.Capacity = 0;
}
}  // namespace

InterfaceLists::InterfaceLists(const ImDrawData& data)
    : _displayPos(data.DisplayPos),
      _displaySize(data.DisplaySize),
      _framebufferScale(data.FramebufferScale),
      _vertexCount(data.TotalVtxCount),
      _indexCount(data.TotalIdxCount) {
  // ImGui reuses its own buffers for the next frame, so the contents are copied here and not just
  // the pointers.
  _lists.reserve(std::size_t(data.CmdListsCount));
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    _lists.push_back({{list.CmdBuffer.begin(), list.CmdBuffer.end()},
                      {list.VtxBuffer.begin(), list.VtxBuffer.end()},
                      {list.IdxBuffer.begin(), list.IdxBuffer.end()}});
  }
}

void InterfaceLists::Draw() {
  std::vector<std::unique_ptr<ImDrawList>> lists;
  std::vector<ImDrawList*> pointers;
  for (List& list : _lists) {
    auto drawList = std::make_unique<ImDrawList>(nullptr);
    Lend(drawList->CmdBuffer, list.Commands);
    Lend(drawList->VtxBuffer, list.Vertices);
    Lend(drawList->IdxBuffer, list.Indices);
    pointers.push_back(drawList.get());
    lists.push_back(std::move(drawList));
  }
  ImDrawData data;
  data.Valid = true;
  // Only borrowed: the pointer array and the lists behind it have to live until the backend call
  // returns.
  data.CmdLists = pointers.data();
  data.CmdListsCount = int(pointers.size());
  data.TotalVtxCount = _vertexCount;
  data.TotalIdxCount = _indexCount;
  data.DisplayPos = _displayPos;
  data.DisplaySize = _displaySize;
  data.FramebufferScale = _framebufferScale;
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  // This must come before the temporary lists go out of scope, as their destructors free whatever
  // they still point to.
  for (auto& list : lists) {
    HandBack(list->CmdBuffer);
    HandBack(list->VtxBuffer);
    HandBack(list->IdxBuffer);
  }
}

}  // namespace Stonemere
