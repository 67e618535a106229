/*
 * Encodes the pixels to PNG in memory first, so a failed encoding never touches the file on disk.
 */
#include "platform/render/ImageFile.h"

#include <vector>

#include "platform/engine/AtomicFile.h"
#include "stb_image_write.h"

namespace Stonemere {

bool ImageFile::WritePng(const std::filesystem::path& file, int width, int height, int channels,
                         const unsigned char* pixels, std::string& error) {
  std::vector<unsigned char> png;
  // The encoder may deliver its output in several pieces, so each is added at the end.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  // Rows must be tightly packed: 100 pixels of 4 channels take 400 bytes.
  if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels)) {
    error = "cannot encode the picture as PNG";
    return false;
  }
  return AtomicFile::Write(file, png.data(), png.size(), error, false);
}

}  // namespace Stonemere
