#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Stonemere {

// The 16-byte AES key of the save file. It is a deployment setting (config/save.json, member
// "savedKey", 32 hexadecimal digits), never part of the code, and never written to the log.
struct SaveKey {
  std::array<std::uint8_t, 16> Bytes{};

  static constexpr const char* FileName = "save.json";
  // Reads the key from a settings file; an error names the file and the problem, not the key.
  static std::optional<SaveKey> Load(const std::filesystem::path& file, std::string& error);
  // 32 hexadecimal digits (upper or lower case).
  static std::optional<SaveKey> FromHex(std::string_view hex);
};

}  // namespace Stonemere
