// stonemere-savetool: reads and writes the encrypted player record file.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "data/SaveSystem.h"
#include "data/UserDataJson.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/ConfigFolder.h"

using namespace Stonemere;

namespace {
// Converts the player record between its encrypted file and JSON text, or tells whether such a
// file loads. main reads the leading options, loads the key once and hands it to one of three
// commands. Decode and Check share ReadRecordFile, which reads, decrypts and parses; Encode goes
// the other way. The exit code is 0 on success, 1 when an option, the key or a file fails, and 2
// when the command or its operand count is wrong.
constexpr const char* Usage =
    "Usage: stonemere-savetool [--key-file FILE | --config-dir DIR] COMMAND\n"
    "  decode FILE            print the record's JSON text\n"
    "  encode JSON_FILE FILE  write a save file holding the record in JSON_FILE\n"
    "  check FILE             say whether FILE loads, and if not, why\n"
    "The key is \"savedKey\" of config/save.json (or of --key-file).\n";

int Fail(const std::string& message) {
  std::cerr << "stonemere-savetool: " << message << "\n";
  return 1;
}

// Stops at the first stage that fails, with error set by that stage. Decrypted text and parsed
// record are separate results, so the caller still has the text when only the parsing fails.
bool ReadRecordFile(const std::string& file, const SaveKey& key, std::string& text, UserData& record,
                    std::string& error) {
  std::string bytes;
  if (!AtomicFile::Read(file, bytes, error)) return false;
  if (!SaveSystem::Decrypt(bytes, key, text, error)) return false;
  return UserDataJson::Read(text, record, error);
}

int Decode(const std::string& file, const SaveKey& key) {
  std::string text, error;
  UserData record;
  if (!ReadRecordFile(file, key, text, record, error)) {
    // Text that decrypts but is rejected as a record is still printed, so it can be inspected. The
    // exit code remains 1.
    if (!text.empty()) std::cout << text << "\n";
    return Fail(file + ": " + error);
  }
  std::cout << text << "\n";
  return 0;
}

int Encode(const std::string& jsonFile, const std::string& file, const SaveKey& key) {
  std::string text, error, bytes;
  UserData record;
  if (!AtomicFile::Read(jsonFile, text, error)) return Fail(error);
  // The save is encoded from the parsed record, not from the input text, so the layout of the JSON
  // is not carried over. The target is written only after each earlier step has succeeded.
  if (!UserDataJson::Read(text, record, error)) return Fail(jsonFile + ": " + error);
  if (!SaveSystem::Encode(record, key, bytes, error)) return Fail(jsonFile + ": " + error);
  if (!AtomicFile::Write(file, bytes, error)) return Fail(error);
  return 0;
}

int Check(const std::string& file, const SaveKey& key) {
  std::string text, error;
  UserData record;
  if (!ReadRecordFile(file, key, text, record, error)) {
    // A file that does not load is an answer to this command, so it goes to standard output
    // instead of through Fail.
    std::cout << file << ": does not load: " << error << "\n";
    return 1;
  }
  std::cout << file << ": loads: \"" << record.NameUser << "\", level " << record.Level << ", "
            << record.ItemDatas.size() << " block kinds, " << record.BuildingUnlocks.size() << " building kinds, "
            << record.AutoBuildingSavings.size() << " placed buildings\n";
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string keyFile;
  // Options count only before the command; the loop ends at the first word without "--". Each
  // round removes an option with its value.
  while (!args.empty() && args[0].starts_with("--")) {
    if (args[0] == "--help") {
      std::cout << Usage;
      return 0;
    }
    if (args.size() < 2) return Fail(args[0] + " needs a value\n" + Usage);
    if (args[0] == "--key-file")
      keyFile = args[1];
    else if (args[0] == "--config-dir")
      ConfigFolder::SetPath(args[1]);
    else
      return Fail("unknown option " + args[0] + "\n" + Usage);
    args.erase(args.begin(), args.begin() + 2);
  }
  // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
  const std::size_t operands = args.empty() ? 0 : args.size() - 1;
  if (args.empty() || !((args[0] == "decode" && operands == 1) || (args[0] == "check" && operands == 1) ||
                        (args[0] == "encode" && operands == 2))) {
    std::cerr << Usage;
    return 2;
  }
  std::string error;
  // Runs after all options are read, so --config-dir already applies. A key file, when given,
  // takes precedence.
  const std::optional<SaveKey> key =
      SaveKey::Load(keyFile.empty() ? ConfigFolder::File(SaveKey::FileName) : std::filesystem::path(keyFile), error);
  if (!key) return Fail(error);
  if (args[0] == "decode") return Decode(args[1], *key);
  if (args[0] == "check") return Check(args[1], *key);
  return Encode(args[1], args[2], *key);
}
