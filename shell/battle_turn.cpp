// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/battle_turn.h"

#include <string>

#include "shell/recording.h"

int BattleTurn = 0;

void ResetBattleTurn() { BattleTurn = 0; }

void FollowBattleTurn(Scene before, Scene after) {
  // A frame that stays in one scene changes nothing; only a change of scene can start a turn or
  // end the battle.
  if (before == after) return;
  // Title to player select makes BattleTurn 1; each later player banner ending in player select
  // adds one, so the second banner makes it 2.
  if (before == SceneTitle || (before == ScenePlayerBanner && after == ScenePlayerSelect)) {
    ++BattleTurn;
    MarkRecording(std::string(BattleTurnNote) + " " + std::to_string(BattleTurn));
  } else if (after == SceneGameClear) {
    MarkRecording(std::string(BattleEndNote) + " victory");
  } else if (after == SceneGameOver) {
    MarkRecording(std::string(BattleEndNote) + " defeat");
  }
}
