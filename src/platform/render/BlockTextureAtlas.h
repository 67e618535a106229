#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Color.h"

namespace Stonemere {

// How a face texture lets light through: every pixel opaque, pixels either opaque or empty
// (leaves, plants: alpha-tested), or some pixels partly see-through (water, glass: blended).
enum class TextureAlpha : std::uint8_t { Opaque, Cutout, Blended };

// The block face textures, painted at start-up from the recipes of content/textures.json
// (a pattern and a palette per texture). One layer per texture: the GPU keeps them as a
// texture array so mipmaps never bleed from one face into its neighbour.
class BlockTextureAtlas {
 public:
  static constexpr int TileSize = 16;
  static constexpr int MissingLayer = 0;  // magenta checker for names without a recipe

  BlockTextureAtlas();

  // Replaces the textures with those of a recipe file. On error the atlas keeps what it had
  // and `error` names the file and the problem.
  bool LoadFile(const std::filesystem::path& file, std::string& error);
  bool LoadText(std::string_view text, const std::string& fileName, std::string& error);

  // Layer of a texture name; MissingLayer for unknown names.
  int Layer(std::string_view name) const;
  bool Has(std::string_view name) const { return _byName.count(std::string(name)) != 0; }
  int LayerCount() const { return int(_alpha.size()); }
  TextureAlpha Alpha(int layer) const { return _alpha[std::size_t(layer)]; }
  // TileSize × TileSize RGBA pixels of a layer, rows from the top of the face.
  const Color32* Pixels(int layer) const { return &_pixels[std::size_t(layer) * TileSize * TileSize]; }
  // Average colour of a layer's visible pixels, for particles and icons.
  Color32 AverageColor(int layer) const;

 private:
  void Reset();
  int AddLayer(const std::string& name, const std::vector<Color32>& pixels);

  std::vector<Color32> _pixels;
  std::vector<TextureAlpha> _alpha;
  std::unordered_map<std::string, int> _byName;
};

}  // namespace Stonemere
