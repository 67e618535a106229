// The player record file: decrypting and parsing it. The first byte picks what the rest is:
// even, a record's JSON text, encrypted here with the key so the fuzzer reaches the parser;
// odd, the file's bytes as they would be on disk (IV, then ciphertext).
#include <cstdint>
#include <string>
#include <string_view>

#include "data/SaveSystem.h"
#include "data/UserDataJson.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  if (size == 0) return 0;
  static const SaveKey key = *SaveKey::FromHex("000102030405060708090a0b0c0d0e0f");
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string bytes, error;
  if (data[0] % 2 == 0) {
    if (!SaveSystem::Encrypt(rest, key, bytes, error)) __builtin_trap();
  } else {
    bytes = rest;
  }
  UserData record;
  error.clear();
  if (!SaveSystem::Decode(bytes, key, record, error)) {
    if (error.empty()) __builtin_trap();  // every refusal says why
    return 0;
  }
  // A record that loaded saves again, and that save loads to the same record.
  std::string again;
  if (!SaveSystem::Encode(record, key, again, error)) __builtin_trap();
  UserData reloaded;
  if (!SaveSystem::Decode(again, key, reloaded, error)) __builtin_trap();
  std::string first, second;
  if (!UserDataJson::Write(record, first, error) || !UserDataJson::Write(reloaded, second, error)) __builtin_trap();
  if (first != second) __builtin_trap();
  return 0;
}
