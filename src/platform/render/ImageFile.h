#pragma once
#include <filesystem>
#include <string>

namespace Stonemere {

class ImageFile {
 public:
  // Writes a PNG through a temporary file renamed into place; creates the folder.
  static bool WritePng(const std::filesystem::path& file, int width, int height, int channels,
                       const unsigned char* pixels, std::string& error);
};

}  // namespace Stonemere
