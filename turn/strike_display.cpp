// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/strike_display.h"

#include <cmath>

#include "core/pictures.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "map/reach.h"
#include "platform/kit.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "units/unit_draw.h"

// Both strike scenes end on the frame DrawStrike brings SceneTimer to 30.
constexpr std::int32_t StrikeFrames = 30;
constexpr int EffectCellCount = 5;
// Each effect cell is shown for 6 frames, cycling through 5 cells. Frames 0–5 show cell 0 and
// frames 24–29 show cell 4, so the 30 frames show each cell once.
constexpr int FramesPerEffectCell = 6;
// The effect and the number sit on a 31-pixel pitch, the critical mark on
// 27, so the mark stands above the number.
constexpr int EffectPitch = 31;
constexpr int CriticalRowPitch = 27;

static void DrawStrike(const Unit& struck, const char* missText) {
  TickPlayerAnimation();
  TickEnemyAnimation();
  DrawBattlefield();
  DrawPlayers();
  DrawEnemies();
  // Converts the struck unit's square to view-relative squares, which the pitches then turn into
  // pixels.
  int dc = struck.column - Map.viewColumn;
  int dr = struck.row - Map.viewRow;
  int t = SceneTimer;
  int cell = (t / FramesPerEffectCell) % EffectCellCount;
  if (StrikeOutcome.effectKind == StrikeWeapon) {
    KitDrawImage(dc * EffectPitch, dr * EffectPitch, AttackEffectCells[cell], 1);
  } else if (StrikeOutcome.effectKind == StrikeMagic) {
    KitDrawImage(dc * EffectPitch, dr * EffectPitch, MagicEffectCells[cell], 1);
  }
  // The number bobs by up to 2 pixels.
  int y = static_cast<int>(2.0 * std::sin(t / 3.0) + dr * EffectPitch);
  // A damage of 0, which is a miss, shows the side's miss text instead of a number.
  if (StrikeOutcome.damage != 0) {
    KitDrawTextF(dc * EffectPitch, y, TextColour, "%d", StrikeOutcome.damage);
  } else {
    KitDrawTextF(dc * EffectPitch, y, TextColour, "%s", missText);
  }
  if (StrikeOutcome.critical) {
    KitDrawTextF(dc * EffectPitch, dr * CriticalRowPitch, KitColour(255, 50, 50), "Critical!!");
  }
  // The timer is advanced after drawing, so the check in the caller sees 30 only after the frame
  // with timer 29 was drawn.
  ++SceneTimer;
}

// Takes a fallen unit off the field; true when its whole side has fallen.
static bool RemoveIfFallen(Unit& struck, const Unit* side, int count) {
  // Clears the square's occupant, the alive flag and the ready flag. The unit then stops being
  // found by PlayerAt, EnemyAt or FirstReady.
  if (!StrikeOutcome.fell) return false;
  CellAt(struck.column, struck.row).occupant = -1;
  struck.animPhase = 1.0;
  struck.alive = 0;
  struck.animStep = 0.0;
  struck.ready = 0;
  // Returns false as soon as any unit of the side is alive.
  for (int i = 0; i < count; ++i) {
    if (side[i].alive) return false;
  }
  return true;
}

void PlayerStrike(Scene& sceneId) {
  DrawStrike(*SelectedEnemy, "Miss!!");
  if (SceneTimer != StrikeFrames) return;
  SceneTimer = 0;
  // A strike that fells the last enemy clears the game. Otherwise the free cursor returns, with
  // SceneTimer reset.
  if (RemoveIfFallen(*SelectedEnemy, EnemyRoster, EnemyCount)) {
    sceneId = SceneGameClear;
    return;
  }
  sceneId = ScenePlayerSelect;
}

void EnemyStrike(Scene& sceneId) {
  DrawStrike(*SelectedSoldier, "Miss");
  if (SceneTimer != StrikeFrames) return;
  SceneTimer = 0;
  if (RemoveIfFallen(*SelectedSoldier, PlayerRoster, PlayerCount)) {
    sceneId = SceneGameOver;
    return;
  }
  // The next enemy in roster order acts, with its move reach marked for the focus scene. When none
  // is ready, the enemies are readied and the turn passes to the player.
  SelectedEnemy = FirstReadyEnemy();
  if (SelectedEnemy != nullptr) {
    ComputeReach(SelectedEnemy->move, SelectedEnemy->column, SelectedEnemy->row, ReachMove,
                 SelectedEnemy->side);
    sceneId = SceneEnemyFocus;
    return;
  }
  ReadyEnemies();
  sceneId = ScenePlayerBanner;
}
