// SPDX-License-Identifier: GPL-3.0-or-later
// Files as the tests read them, and where the key scripts they play are.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole file, or empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The key scripts in tests/scripts, as the build tells the tests.
inline const std::filesystem::path Scripts = KELVARAN_SCRIPTS;

// The folder the generator wrote the game's data to, as the test was
// told, else the current one.
inline std::filesystem::path DataDir() {
  const char* dir = std::getenv("KELVARAN_DATA_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(".");
}
