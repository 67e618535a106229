# Every outside library comes from the Debian packages that scripts/bootstrap installs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(ZSTD REQUIRED IMPORTED_TARGET libzstd)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(simdjson REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(stonemere_deps INTERFACE)
target_include_directories(stonemere_deps SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(stonemere_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::ZSTD
  OpenSSL::Crypto SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json simdjson::simdjson Threads::Threads)
