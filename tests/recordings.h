// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings as the tests make them: the version they name, and the start
// of a game's own recording in a folder of the test's.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "shell/recording.h"

// The game's version, as the tests' recordings and checks name it.
inline constexpr const char* Version = "1.0.0";

// A game recorded into folder, from seed, with the aids' header words.
inline RecordingStart StartIn(const std::filesystem::path& folder, unsigned seed = 7,
                              const std::string& aids = {}) {
  return RecordingStart{folder, Version, seed, std::time(nullptr), {}, aids};
}
