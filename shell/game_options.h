// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own command line: its options, what they fill, its help.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"

// What the command line said; an empty field means it said nothing.
struct GameOptions {
  // "fullscreen" or "windowed": the player's choice for this run, over the
  // settings file's.
  std::string window{};
  // The folder holding image/ and txt/, instead of looking for one.
  std::string dataDir{};
  // "auto", "gpu" or "software": how the kit draws, for this run.
  std::string renderer{};
  // The kit says what it chose.
  bool verbose = false;
  // A recording to play instead of a game.
  std::string watch{};
  bool noRecord = false;
  // Go on with the battle left unfinished, without the title.
  bool continuing = false;
  // "ja" or "en": the language of the game's texts, for this run.
  std::string language{};
  // No sound this time, over the settings file.
  bool mute = false;
  // A word of OpponentChoices: the enemies' way for this run, over the
  // settings file.
  std::string opponent{};
};

// The table, filling options, in the order --help lists it.
std::vector<CommandOption> GameCommandOptions(GameOptions& options);
// What --help prints.
std::string GameHelp();
// Reads the game's command line into options, as ReadCommandLine does;
// --version prints "kelvaran " and version.
std::optional<int> ReadGameCommandLine(int argc, const char* const* argv,
                                       const std::string& version, GameOptions& options);
// The same without printing, for tests.
CommandLineReading ParseGameCommandLine(int argc, const char* const* argv, GameOptions& options);
