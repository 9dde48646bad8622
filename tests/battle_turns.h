// SPDX-License-Identifier: GPL-3.0-or-later
// The turn catalogue of a whole battle: one line per turn with every unit's
// square and HP, readable beside its key script and diffed line by line.
//
//   turn 3 | P1 9,8 55/55 | P2 fallen | ... | E13 20,17 60/60
//   end won | P1 ...
//
// A turn line is written when a player phase begins (the title or the
// player banner hands over to the player's scene); the end line, "end won",
// "end lost" or "end quit", when the battle is over. Soldiers are P1..P9 and
// enemies E1..E13 in roster order, each with its column,row and hp/max, or
// "fallen".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/scene.h"
#include "units/unit.h"

inline constexpr const char* CatalogueSeparator = " | ";

inline std::string UnitEntry(const char* side, int number, const Unit& unit) {
  std::string entry = side + std::to_string(number) + " ";
  if (!unit.alive) return entry + "fallen";
  return entry + std::to_string(unit.column) + "," + std::to_string(unit.row) + " " +
         std::to_string(unit.hp) + "/" + std::to_string(unit.hpMax);
}

// The label, then every unit as it stands now.
inline std::string FieldLine(const std::string& label) {
  std::string line = label;
  for (int i = 0; i < PlayerCount; ++i) {
    line += CatalogueSeparator + UnitEntry("P", i + 1, PlayerRoster[i]);
  }
  for (int i = 0; i < EnemyCount; ++i) {
    line += CatalogueSeparator + UnitEntry("E", i + 1, EnemyRoster[i]);
  }
  return line;
}

// A player phase begins when the scene run by the frame just played handed
// over to the player's scene from the title or the player banner.
inline bool PlayerPhaseBegins(Scene before, Scene now) {
  return now == ScenePlayerSelect && (before == SceneTitle || before == ScenePlayerBanner);
}

inline std::string EndLabel(Scene lastScene) {
  if (lastScene == SceneGameClear) return "end won";
  if (lastScene == SceneGameOver) return "end lost";
  return "end quit";
}

inline std::vector<std::string> SplitCatalogueLine(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  std::string separator = CatalogueSeparator;
  while (true) {
    std::size_t at = line.find(separator, from);
    fields.push_back(line.substr(from, at - from));
    if (at == std::string::npos) return fields;
    from = at + separator.size();
  }
}

// Where the played catalogue first leaves the recorded one, naming the turn
// and the unit; empty when they agree.
inline std::string CatalogueDifference(const std::vector<std::string>& recorded,
                                       const std::vector<std::string>& played) {
  for (std::size_t n = 0; n < recorded.size() || n < played.size(); ++n) {
    if (n >= played.size()) {
      return "the battle is over, but the record goes on with '" +
             SplitCatalogueLine(recorded[n])[0] + "'";
    }
    if (n >= recorded.size()) {
      return "the record is over, but the battle goes on with '" +
             SplitCatalogueLine(played[n])[0] + "'";
    }
    if (recorded[n] == played[n]) continue;
    std::vector<std::string> was = SplitCatalogueLine(recorded[n]);
    std::vector<std::string> is = SplitCatalogueLine(played[n]);
    if (was[0] != is[0]) {
      return "the record has '" + was[0] + "' where the battle has '" + is[0] + "'";
    }
    for (std::size_t k = 1; k < was.size() || k < is.size(); ++k) {
      std::string recordedEntry = k < was.size() ? was[k] : "nothing";
      std::string playedEntry = k < is.size() ? is[k] : "nothing";
      if (recordedEntry == playedEntry) continue;
      // The unit's name: "E4" of "E4 16,12 45/45".
      std::string name = k < was.size() ? was[k] : is[k];
      name.erase(std::min(name.size(), name.find(' ')));
      return was[0] + ", " + name + ": recorded '" + recordedEntry + "', played '" + playedEntry +
             "'";
    }
    return "line " + std::to_string(n + 1) + ": recorded '" + recorded[n] + "', played '" +
           played[n] + "'";
  }
  return {};
}
