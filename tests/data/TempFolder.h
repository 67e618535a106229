/*
 * Gives a test its own directory under the system's temporary path, which lives as long as the
 * object does.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace Stonemere::Testing {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag) {
    static int counter = 0;
    _path = std::filesystem::temp_directory_path() /
            ("stonemere-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids come round again, so a folder left by a killed run is cleared first.
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempFolder() {
    // A throw out of a destructor would end the process, so errors go here.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace Stonemere::Testing
