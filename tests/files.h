// SPDX-License-Identifier: GPL-3.0-or-later
// Files as the tests read them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The whole file, or empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder the generator wrote the game's data to, as the test was
// told, else the current one.
inline std::filesystem::path DataDir() {
  const char* dir = std::getenv("KELVARAN_DATA_DIR");
  return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(".");
}
