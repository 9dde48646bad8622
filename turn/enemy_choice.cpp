// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/enemy_choice.h"

#include <vector>

#include "turn/pack.h"
#include "turn/tactician.h"

Opponent OpponentInPlay = OpponentClassic;

EnemyChoice ChooseEnemyAction(const Unit& enemy) {
  switch (OpponentInPlay) {
    case OpponentTactician: return TacticianChoice(enemy);
    case OpponentPack: return PackChoice(enemy);
    case OpponentClassic: break;
  }
  // Classic's choice is the first strike in its reading order, or none.
  std::vector<std::uint8_t> reach;
  MarkedMoveReach(reach);
  std::vector<StrikeOption> options;
  ListStrikeOptions(reach, options);
  if (options.empty()) return {};
  const Unit& foe = PlayerRoster[options.front().soldier];
  return {options.front().column, options.front().row, foe.column, foe.row};
}
