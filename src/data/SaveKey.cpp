/*
 * Obtains the save file's key from a JSON settings file. Load reads the text, checks its nesting
 * before parsing, finds the "savedKey" member and passes its digits to FromHex; each step that
 * fails gives an empty result and a message.
 */
#include "data/SaveKey.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNesting.h"

namespace Stonemere {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<SaveKey> SaveKey::FromHex(std::string_view hex) {
  SaveKey key;
  // The exact length is required first, so the loop can read two digits per byte without further
  // bounds checks.
  if (hex.size() != 2 * key.Bytes.size()) return std::nullopt;
  for (std::size_t i = 0; i < key.Bytes.size(); ++i) {
    const int high = HexDigit(hex[2 * i]);
    const int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit of a pair is the high half: "a3" gives 10 * 16 + 3 = 163.
    key.Bytes[i] = std::uint8_t(high * 16 + low);
  }
  return key;
}

std::optional<SaveKey> SaveKey::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  std::string readError;
  if (!AtomicFile::Read(file, text, readError)) {
    error = "the save-file key setting is missing: " + readError;
    return std::nullopt;
  }
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = file.string() + " " + problem;
    return std::nullopt;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // tests.
  const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    error = file.string() + " is not a JSON object";
    return std::nullopt;
  }
  const auto member = settings.find("savedKey");
  if (member == settings.end() || !member->is_string()) {
    error = file.string() + " has no \"savedKey\" text";
    return std::nullopt;
  }
  std::optional<SaveKey> key = FromHex(member->get<std::string>());
  // The message describes the expected form and leaves out the text found, since that may be a
  // mistyped key.
  if (!key) error = file.string() + ": \"savedKey\" must be 32 hexadecimal digits (16 bytes)";
  return key;
}

}  // namespace Stonemere
