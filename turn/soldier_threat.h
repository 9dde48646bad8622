// SPDX-License-Identifier: GPL-3.0-or-later
// Which soldiers could strike each square in their next turn: every square
// within a soldier's attack range of a square of its movement reach, as the
// field stands. Worked out apart from the cells' marks.
#pragma once

#include <vector>

#include "turn/enemy_score.h"

// One entry a square, at ReachIndex: the living soldiers that could strike it.
void ComputeSoldierThreat(std::vector<SoldierSet>& threat);
