#include "platform/render/BlockTextureAtlas.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNesting.h"
#include "platform/render/TexturePainter.h"

namespace Stonemere {

namespace {

bool ParseColor(const nlohmann::json& value, Color32& out) {
  if (!value.is_string()) return false;
  const std::string text = value.get<std::string>();
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned parts[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const std::string pair = text.substr(i + 1, 2);
    char* end = nullptr;
    const unsigned long v = std::strtoul(pair.c_str(), &end, 16);
    if (end != pair.c_str() + 2) return false;
    parts[i / 2] = unsigned(v);
  }
  out = {std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]), std::uint8_t(parts[3])};
  return true;
}

bool ParsePalette(const nlohmann::json& entry, const char* key, std::vector<Color32>& out, std::string& problem) {
  if (!entry.contains(key)) return true;
  const auto& list = entry[key];
  if (!list.is_array()) {
    problem = std::string("\"") + key + "\" is not a list of colours";
    return false;
  }
  for (const auto& value : list) {
    Color32 c;
    if (!ParseColor(value, c)) {
      problem = std::string("\"") + key + "\" holds " + value.dump() + ", not a colour like \"#a0b0c0\"";
      return false;
    }
    out.push_back(c);
  }
  return true;
}

TextureAlpha Classify(const std::vector<Color32>& pixels) {
  TextureAlpha kind = TextureAlpha::Opaque;
  for (const Color32& p : pixels) {
    if (p.a == 255) continue;
    if (p.a != 0) return TextureAlpha::Blended;
    kind = TextureAlpha::Cutout;
  }
  return kind;
}

}  // namespace

BlockTextureAtlas::BlockTextureAtlas() { Reset(); }

void BlockTextureAtlas::Reset() {
  _pixels.clear();
  _alpha.clear();
  _byName.clear();
  AddLayer("missing", TexturePainter::MissingTexture());
}

int BlockTextureAtlas::AddLayer(const std::string& name, const std::vector<Color32>& pixels) {
  const int layer = int(_alpha.size());
  _pixels.insert(_pixels.end(), pixels.begin(), pixels.end());
  _alpha.push_back(Classify(pixels));
  _byName[name] = layer;
  return layer;
}

bool BlockTextureAtlas::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = "Cannot read the texture recipes " + file.string() + ": " + error;
    return false;
  }
  return LoadText(text, file.string(), error);
}

bool BlockTextureAtlas::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = fileName + ": " + problem;
    return false;
  }
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = fileName + ": not valid JSON";
    return false;
  }
  if (!root.is_object() || !root.contains("Textures") || !root["Textures"].is_array()) {
    error = fileName + ": expected an object with a \"Textures\" list";
    return false;
  }
  std::vector<TextureRecipe> recipes;
  for (std::size_t i = 0; i < root["Textures"].size(); ++i) {
    const auto& entry = root["Textures"][i];
    const std::string where = fileName + ": texture " + std::to_string(i);
    if (!entry.is_object() || !entry.contains("Name") || !entry["Name"].is_string() || !entry.contains("Pattern") ||
        !entry["Pattern"].is_string()) {
      error = where + " needs a \"Name\" and a \"Pattern\"";
      return false;
    }
    TextureRecipe recipe;
    recipe.Name = entry["Name"].get<std::string>();
    recipe.Pattern = entry["Pattern"].get<std::string>();
    if (!TexturePainter::IsKnownPattern(recipe.Pattern)) {
      error = where + " (\"" + recipe.Name + "\") has the unknown pattern \"" + recipe.Pattern + "\"; known: " +
              TexturePainter::PatternNames();
      return false;
    }
    std::string problem;
    if (!ParsePalette(entry, "Colors", recipe.Colors, problem) || !ParsePalette(entry, "Accent", recipe.Accent, problem)) {
      error = where + " (\"" + recipe.Name + "\"): " + problem;
      return false;
    }
    if (recipe.Colors.empty()) {
      error = where + " (\"" + recipe.Name + "\") has no \"Colors\"";
      return false;
    }
    if (entry.contains("Seed")) {
      // A larger number would be cut to its low 32 bits without a word.
      if (!entry["Seed"].is_number_unsigned() || entry["Seed"].get<std::uint64_t>() > UINT32_MAX) {
        error = where + " (\"" + recipe.Name + "\"): \"Seed\" must be a whole number from 0 to 4294967295";
        return false;
      }
      recipe.Seed = entry["Seed"].get<std::uint32_t>();
    }
    recipes.push_back(std::move(recipe));
  }
  Reset();
  for (const TextureRecipe& recipe : recipes) AddLayer(recipe.Name, TexturePainter::Paint(recipe));
  return true;
}

int BlockTextureAtlas::Layer(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? MissingLayer : it->second;
}

Color32 BlockTextureAtlas::AverageColor(int layer) const {
  unsigned r = 0, g = 0, b = 0, n = 0;
  const Color32* p = Pixels(layer);
  for (int i = 0; i < TileSize * TileSize; ++i)
    if (p[i].a > 0) {
      r += p[i].r;
      g += p[i].g;
      b += p[i].b;
      ++n;
    }
  if (n == 0) return {0, 0, 0, 0};
  return {std::uint8_t(r / n), std::uint8_t(g / n), std::uint8_t(b / n), 255};
}

}  // namespace Stonemere
