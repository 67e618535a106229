#include "platform/ui/UIFont.h"

#include <imgui.h>

#include <algorithm>

namespace Stonemere {

ImFont* UIFont::Get() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (!atlas || atlas->Fonts.empty() || !atlas->IsBuilt()) return nullptr;
  return atlas->Fonts[0];
}

ImFont* UIFont::ForPixelSize(float pixelSize) {
  ImFont* base = Get();
  if (!base) return nullptr;
  ImFont* best = base;
  for (ImFont* font : ImGui::GetIO().Fonts->Fonts) {
    // The smallest rasterisation at least as large as asked, allowing a little upscaling.
    if (font->FontSize >= pixelSize * 0.9f && (best->FontSize < pixelSize * 0.9f || font->FontSize < best->FontSize)) best = font;
    if (best->FontSize < pixelSize * 0.9f && font->FontSize > best->FontSize) best = font;
  }
  return best;
}

void UIFont::AddLargeSizes() {
  if (!ImGui::GetCurrentContext()) return;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->IsBuilt() || atlas->ConfigData.empty()) return;
  const ImFontConfig& base = atlas->ConfigData[0];
  // The built-in fallback font has no file data to rasterise again.
  if (!base.FontData || base.FontDataSize <= 0) return;
  for (float size : {40.0f, 72.0f}) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the first font owns the file data
    atlas->AddFontFromMemoryTTF(base.FontData, base.FontDataSize, size, &config);
  }
}

float UIFont::BaseSize() {
  ImFont* font = Get();
  return font ? font->FontSize : 22.0f;
}

std::vector<UIFont::Line> UIFont::Layout(std::string_view text, float size, float wrapWidth) {
  std::vector<Line> lines;
  ImFont* font = Get();
  const char* p = text.data();
  const char* end = text.data() + text.size();
  const float scale = font ? size / font->FontSize : 1.0f;
  auto width = [&](const char* b, const char* e) {
    // Without a font atlas every glyph counts as half the size wide, enough for layout tests.
    return font ? font->CalcTextSizeA(size, 1e9f, 0.0f, b, e).x : float(e - b) * size * 0.5f;
  };
  while (true) {
    const char* lineEnd = std::find(p, end, '\n');
    const char* cursor = p;
    do {
      const char* breakAt = lineEnd;
      if (wrapWidth > 0.0f && font) {
        breakAt = font->CalcWordWrapPositionA(scale, cursor, lineEnd, wrapWidth);
        if (breakAt == cursor && cursor < lineEnd) breakAt = cursor + 1;  // a glyph wider than the box
      }
      const char* trimmed = breakAt;
      while (trimmed > cursor && trimmed[-1] == ' ') --trimmed;
      lines.push_back({std::string_view(cursor, std::size_t(trimmed - cursor)), width(cursor, trimmed)});
      cursor = breakAt;
      while (cursor < lineEnd && *cursor == ' ') ++cursor;
    } while (cursor < lineEnd);
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
  return lines;
}

Vector2 UIFont::Measure(std::string_view text, float size, float wrapWidth) {
  float w = 0.0f;
  const std::vector<Line> lines = Layout(text, size, wrapWidth);
  for (const Line& l : lines) w = std::max(w, l.Width);
  return {w, float(lines.size()) * size};
}

}  // namespace Stonemere
