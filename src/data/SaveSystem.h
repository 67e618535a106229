#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/SaveKey.h"
#include "platform/engine/WriteFailure.h"

namespace Stonemere {

// The encrypted record files under <data folder>/SavesData/<name>.dat: a fresh random 16-byte
// IV, then the AES-128-CBC (PKCS#7) ciphertext of the record's JSON text.
//
// A save never overwrites the only good copy: the new file is written beside the old one,
// synced, and renamed over it, and the file it replaces is kept as <name>.dat.bak. A file that
// cannot be decrypted or read as a record is moved aside as <name>.dat.corrupt-<time> (never
// overwritten), and the backup is loaded in its place when it is good.
//
// The record type T provides, found by argument-dependent lookup:
//   bool WriteSaveText(const T&, std::string& text, std::string& error);
//   bool ReadSaveText(std::string_view text, T&, std::string& error);
class SaveSystem {
 public:
  static constexpr std::size_t IvSize = 16;

  static void SetPersistentDataPath(std::filesystem::path folder) { _persistentDataPath = std::move(folder); }
  static const std::filesystem::path& PersistentDataPath() { return _persistentDataPath; }
  // savedKey, used for both directions.
  static void SetKey(const SaveKey& key) { _savedKey = key; }
  static void ClearKey() { _savedKey.reset(); }
  static bool HasKey() { return _savedKey.has_value(); }
  // Benchmarks turn the fsync off to measure the rest; the game always syncs.
  static void SetSyncWrites(bool sync) { _syncWrites = sync; }

  static std::filesystem::path FilePath(std::string_view filename);
  static std::filesystem::path BackupPath(std::string_view filename);

  // Returns false (and logs why) when the record was not written; the previous file is kept then,
  // and `failure` (when given) says whether the disk was full, read-only or busy.
  template <class T>
  static bool SaveData(const T& objectToWrite, std::string_view filename, WriteFailure* failure = nullptr) {
    if (failure) *failure = WriteFailure::Other;
    std::string text;
    std::string error;
    if (!WriteSaveText(objectToWrite, text, error)) return ReportSaveFailure(filename, error);
    return SaveText(text, filename, failure);
  }

  // The record, or nothing when there is no readable file (nor a readable backup). `loadedFrom`,
  // when given, receives the file the record came from (the save or its backup).
  template <class T>
  static std::optional<T> LoadData(std::string_view filename, std::filesystem::path* loadedFrom = nullptr) {
    std::optional<T> record;
    const std::filesystem::path from = LoadText(filename, [&](std::string_view text, std::string& error) {
      T read{};
      if (!ReadSaveText(text, read, error)) return false;
      record = std::move(read);
      return true;
    });
    if (loadedFrom) *loadedFrom = from;
    return record;
  }

  // Keeps a copy of `file` beside it as <file>.corrupt-<time> (never replacing a file), for a
  // record that loaded but had to be repaired; the copy's path, or empty (logged) on failure.
  static std::filesystem::path KeepCopyAside(const std::filesystem::path& file);

  // The file's bytes for a record, and the record in a file's bytes: the save tool and the
  // fuzz target call these. Decode never trusts its input: every failure is an error text.
  template <class T>
  static bool Encode(const T& record, const SaveKey& key, std::string& bytes, std::string& error) {
    std::string text;
    return WriteSaveText(record, text, error) && Encrypt(text, key, bytes, error);
  }
  template <class T>
  static bool Decode(std::string_view bytes, const SaveKey& key, T& record, std::string& error) {
    std::string text;
    return Decrypt(bytes, key, text, error) && ReadSaveText(text, record, error);
  }

  static bool Encrypt(std::string_view text, const SaveKey& key, std::string& bytes, std::string& error);
  static bool Decrypt(std::string_view bytes, const SaveKey& key, std::string& text, std::string& error);

 private:
  using TextReader = std::function<bool(std::string_view text, std::string& error)>;
  static bool SaveText(std::string_view text, std::string_view filename, WriteFailure* failure);
  // The file the text was read from; empty when none was read.
  static std::filesystem::path LoadText(std::string_view filename, const TextReader& read);
  static bool TryLoad(const std::filesystem::path& file, const TextReader& read, std::string& error);
  static std::filesystem::path MoveAside(const std::filesystem::path& file);
  static bool ReportSaveFailure(std::string_view filename, const std::string& error);

  static inline std::filesystem::path _persistentDataPath;
  static inline std::optional<SaveKey> _savedKey;
  static inline bool _syncWrites = true;
};

}  // namespace Stonemere
