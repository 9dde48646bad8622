// SPDX-License-Identifier: GPL-3.0-or-later
// The enemies' ways of choosing what to do, and the words that name them in
// battle files, settings, command lines and recordings.
#pragma once

#include <cstdint>
#include <string_view>

enum Opponent : std::int32_t {
  // The enemies' own rule: the first square of reach, in reading order,
  // beside a soldier.
  OpponentClassic = 0,
  // Each enemy scores every square and target it can reach.
  OpponentTactician = 1,
  // As Tactician, each enemy planning on what those before it will leave.
  OpponentPack = 2,
};

struct OpponentName {
  Opponent opponent;
  const char* word;
};

constexpr OpponentName OpponentNames[] = {
    {OpponentClassic, "classic"},
    {OpponentTactician, "tactician"},
    {OpponentPack, "pack"},
};

// False, leaving opponent as it was, for a word that names none.
constexpr bool OpponentNamed(std::string_view word, Opponent& opponent) {
  for (const OpponentName& name : OpponentNames) {
    if (word == name.word) {
      opponent = name.opponent;
      return true;
    }
  }
  return false;
}

constexpr const char* OpponentWord(Opponent opponent) {
  for (const OpponentName& name : OpponentNames) {
    if (name.opponent == opponent) return name.word;
  }
  return OpponentNames[0].word;
}
