#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Stonemere {

class SaveWorker;

// The game's key-value store of stored preferences: whole numbers, floats, texts and switches
// by key, kept in one JSON file in the data folder. The application makes the one store for the
// data folder and hands it to what needs it. Made without a file it only keeps values in memory
// (tests, tools).
//
// A value read as another type than it was stored as gives the fallback, except that a whole
// number reads as a float. A damaged file is kept aside under a new name, with a warning naming
// it and the problem; what could be read of it stays, the rest falls back to the defaults.
class Preferences {
 public:
  using Value = std::variant<int, float, std::string, bool>;
  // The store's file in the data folder.
  static constexpr const char* FileName = "preferences.json";

  Preferences();
  explicit Preferences(std::filesystem::path file);
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  // Writes what changed since the last Save and waits for the write.
  ~Preferences();

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  bool GetBool(const std::string& key, bool fallback = false) const;
  void SetInt(const std::string& key, int value) { Set(key, value); }
  void SetFloat(const std::string& key, float value) { Set(key, value); }
  void SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
  void SetBool(const std::string& key, bool value) { Set(key, value); }
  bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
  void DeleteKey(const std::string& key);

  // Hands the current values to a writer thread, so no frame waits for the disk; a failed write
  // is logged as a warning naming the file. Does nothing without a file or without a change.
  void Save();
  // Returns once every Save so far is on disk (quitting, tests).
  void Flush();

  const std::filesystem::path& File() const { return _file; }
  // The file's text for these values (also what the fuzzer reads back).
  static std::string ToJson(const std::map<std::string, Value>& values);
  // Reads a file's text into `values`; false with `problem` when some or all of it is damaged
  // (what could be read is kept).
  static bool FromJson(const std::string& text, const std::string& file, std::map<std::string, Value>& values,
                       std::string& problem);

 private:
  void Set(const std::string& key, Value value);
  void Load();
  void SetAside(const std::string& problem);

  std::filesystem::path _file;
  std::map<std::string, Value> _values;
  bool _changed = false;
  std::unique_ptr<SaveWorker> _writer;
};

}  // namespace Stonemere
