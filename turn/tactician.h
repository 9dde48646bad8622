// SPDX-License-Identifier: GPL-3.0-or-later
// Tactician: each enemy takes, of every square of its reach and soldier
// beside it, the strike the score (turn/enemy_score.h) rates best, the
// first in Classic's reading order among equals; with no soldier in reach
// it walks the square of its reach nearest a soldier by the way's cost.
// The pieces Pack builds on are here too.
#pragma once

#include <cstdint>
#include <vector>

#include "turn/enemy_choice.h"
#include "turn/enemy_score.h"

// A strike an enemy could make: the square it walks to, the soldier
// beside it (by roster index).
struct StrikeOption {
  std::int32_t column;
  std::int32_t row;
  int soldier;
};

SoldierSet LivingSoldiers();
// The movement reach the cells hold, one entry a square, at ReachIndex.
void MarkedMoveReach(std::vector<std::uint8_t>& reach);
// Every strike from the squares of reach, in the order Classic scans
// them: rows from the top, columns from the left, then right, left,
// below, above. Classic's choice is the first.
void ListStrikeOptions(const std::vector<std::uint8_t>& reach, std::vector<StrikeOption>& options);
// The score of a strike on the soldier as though it had hp left, with
// standing the soldiers still up to answer, from threat (one set a square).
int OptionScore(const Unit& enemy, const StrikeOption& option, int hp, SoldierSet standing,
                const std::vector<SoldierSet>& threat);
// With no strike in reach: the square of reach from which the way to a
// square beside a soldier costs least, if it costs less than from where
// the enemy stands; else none (targetColumn -1), and the enemy stays.
EnemyChoice AdvanceChoice(const Unit& enemy, const std::vector<std::uint8_t>& reach);

EnemyChoice TacticianChoice(const Unit& enemy);
