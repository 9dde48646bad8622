// SPDX-License-Identifier: GPL-3.0-or-later
// The opponent in play, and what it has an enemy do: the square it walks
// to and the soldier it strikes there. Classic is the enemies' own rule
// (FindEnemyTarget); Tactician and Pack score what the same reach offers.
#pragma once

#include <cstdint>

#include "core/opponent.h"
#include "units/unit.h"

// Chosen by the shell before a battle starts; Classic, as designed, until
// then.
extern Opponent OpponentInPlay;

struct Neighbour {
  int dColumn;
  int dRow;
};
// Beside a square, a soldier is looked for right, left, below, above.
constexpr Neighbour FoeOrder[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

struct EnemyChoice {
  // The square walked to; -1 when the enemy stays and gives up.
  std::int32_t targetColumn = -1;
  std::int32_t targetRow = -1;
  // The soldier struck there; -1 when the enemy only advances.
  std::int32_t foeColumn = -1;
  std::int32_t foeRow = -1;
};

// What enemy, whose movement reach the cells hold, does against the
// opponent in play, worked out without changing anything: the enemy's turn
// and a layer showing its intent ask alike and get the same answer.
EnemyChoice ChooseEnemyAction(const Unit& enemy);
