/*
 * Turns texture recipes written as JSON into painted pixel layers and finds them again by name.
 * LoadFile hands the file's text to LoadText, which collects and checks the recipes before Reset
 * and AddLayer touch the atlas. AddLayer grows the pixels, alpha kinds and names together, so one
 * layer number fits them all.
 */
#include "platform/render/BlockTextureAtlas.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/render/TexturePainter.h"

namespace Stonemere {

namespace {

// Reads "#rrggbb" or "#rrggbbaa" two digits at a time; without the last pair alpha stays 255.
// "#a0b0c0" gives 160, 176, 192, 255. `out` is written only on success.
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
    // strtoul stops at the first character it cannot use: for "1g" `end` is one short of the
    // pair's end, so the colour is refused.
    if (end != pair.c_str() + 2) return false;
    parts[i / 2] = unsigned(v);
  }
  out = {std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]), std::uint8_t(parts[3])};
  return true;
}

// Colours written like "#a0b0c0".
std::vector<Color32> ReadPalette(const JsonFields& entry, const char* key) {
  std::vector<Color32> out;
  for (const auto& value : entry.Array(key)) {
    Color32 c;
    if (!ParseColor(value, c)) entry.Fail(key, "holds " + value.dump() + ", not a colour like \"#a0b0c0\"");
    out.push_back(c);
  }
  return out;
}

// One partly see-through pixel settles the kind, while an empty one only raises it to Cutout and
// the scan goes on: alphas 255, 0, 128 give Blended.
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
  // Added right after the clearing so that it gets number 0, the value of MissingLayer.
  AddLayer("missing", TexturePainter::MissingTexture());
}

// `pixels` must hold TileSize * TileSize entries, since Pixels finds a layer by multiplying. A
// repeated name leads to the later layer; the earlier one keeps its number.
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
  std::vector<TextureRecipe> recipes;
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("Textures")) root.Fail("Textures", "is missing");
    for (std::size_t i = 0; i < root.Count("Textures"); ++i) {
      const JsonFields entry = root.Item("Textures", i);
      TextureRecipe recipe;
      recipe.Name = entry.Need<std::string>("Name");
      recipe.Pattern = entry.Need<std::string>("Pattern");
      if (!TexturePainter::IsKnownPattern(recipe.Pattern))
        entry.Fail("Pattern", "is the unknown pattern \"" + recipe.Pattern + "\"; known: " + TexturePainter::PatternNames());
      recipe.Colors = ReadPalette(entry, "Colors");
      recipe.Accent = ReadPalette(entry, "Accent");
      if (recipe.Colors.empty()) entry.Fail("Colors", "is missing or empty");
      // A larger number would be cut to its low 32 bits without a word.
      recipe.Seed = std::uint32_t(entry.Get<std::int64_t>("Seed", recipe.Seed, 0, UINT32_MAX));
      recipes.push_back(std::move(recipe));
    }
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  // Nothing was changed up to here. The recipes follow the missing texture in file order, so the
  // first becomes layer 1.
  Reset();
  for (const TextureRecipe& recipe : recipes) AddLayer(recipe.Name, TexturePainter::Paint(recipe));
  return true;
}

int BlockTextureAtlas::Layer(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? MissingLayer : it->second;
}

// Sums at most 256 pixels of up to 255 per channel; the division drops the fraction, so reds 10
// and 21 give 15. Without a visible pixel the result is all zero.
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
