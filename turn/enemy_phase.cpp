// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/enemy_phase.h"

#include "core/input.h"
#include "core/pictures.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/reach.h"
#include "map/view.h"
#include "platform/kit.h"
#include "turn/enemy_choice.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "units/unit_draw.h"

std::int32_t FocusTimer = 0;

constexpr std::int32_t BannerFrames = 45;
constexpr int BannerFadeStep = 17;
constexpr std::int32_t FramesPerViewStep = 5;

void ResetEnemyPhase() { FocusTimer = 0; }

// Fades in over 16 frames, holds to frame 30, then fades out the same way.
int BannerOpacity(std::int32_t t) {
  if (t <= 15) return t < 0 ? 0 : BannerFadeStep * t;
  if (t <= 30) return 255;
  int opacity = 255 - BannerFadeStep * (t - 30);
  return opacity < 0 ? 0 : opacity;
}

void DrawTurnBanner(int image) {
  KitSetBlend(KitBlendAlpha, BannerOpacity(SceneTimer));
  KitDrawImage(200, 200, image, 1);
  KitSetBlend(KitBlendNone, 0);
}

static void DrawField() {
  TickPlayerAnimation();
  TickEnemyAnimation();
  DrawBattlefield();
  DrawPlayers();
  DrawEnemies();
}

static void SearchMoves(const Unit& enemy) {
  ComputeReach(enemy.move, enemy.column, enemy.row, ReachMove, enemy.side);
}

static void EndEnemyPhase(Scene& sceneId) {
  ReadyEnemies();
  SceneTimer = 0;
  sceneId = ScenePlayerBanner;
}

void EnemyBanner(Scene& sceneId) {
  DrawField();
  DrawTurnBanner(EnemyTurnImage);
  ++SceneTimer;
  if (SceneTimer != BannerFrames) return;
  SelectedEnemy = FirstReadyEnemy();
  // The battle ends when the last enemy falls, so one is always found; if
  // not, the phase simply ends.
  if (SelectedEnemy == nullptr) {
    EndEnemyPhase(sceneId);
    return;
  }
  SearchMoves(*SelectedEnemy);
  sceneId = SceneEnemyFocus;
  FocusTimer = 0;
}

void EnemyFocus(Scene& sceneId) {
  DrawField();
  ++FocusTimer;
  if (FocusTimer % FramesPerViewStep != 0) return;
  if (!StepViewToward(SelectedEnemy->column, SelectedEnemy->row)) sceneId = SceneEnemyDecide;
}

void FindEnemyTarget() {
  for (int row = 0; row < Map.height; ++row) {
    for (int column = 0; column < Map.width; ++column) {
      if (!CellAt(column, row).inMoveReach) continue;
      for (const Neighbour& n : FoeOrder) {
        const Unit* foe = PlayerAt(column + n.dColumn, row + n.dRow);
        if (foe == nullptr) continue;
        Map.targetColumn = column;
        Map.targetRow = row;
        Map.foeColumn = foe->column;
        Map.foeRow = foe->row;
        return;
      }
    }
  }
  Map.targetColumn = -1;
}

// The opponent in play decides; Classic by the enemies' own rule, as it
// always has.
static void DecideEnemyTarget(const Unit& enemy) {
  if (OpponentInPlay == OpponentClassic) {
    FindEnemyTarget();
    return;
  }
  EnemyChoice choice = ChooseEnemyAction(enemy);
  Map.targetColumn = choice.targetColumn;
  if (choice.targetColumn == -1) return;
  Map.targetRow = choice.targetRow;
  Map.foeColumn = choice.foeColumn;
  Map.foeRow = choice.foeRow;
}

// An enemy that only advanced hands the turn on, as a strike's end does.
static void HandOnAfterAdvance(Scene& sceneId) {
  SceneTimer = 0;
  SelectedEnemy = FirstReadyEnemy();
  if (SelectedEnemy == nullptr) {
    EndEnemyPhase(sceneId);
    return;
  }
  SearchMoves(*SelectedEnemy);
  FocusTimer = 0;
  sceneId = SceneEnemyFocus;
}

void EnemyDecide(Scene& sceneId) {
  TickPlayerAnimation();
  TickEnemyAnimation();
  DrawBattlefield();
  DrawReachOverlay(ReachMove);
  DrawPlayers();
  DrawEnemies();
  if (SelectedEnemy == nullptr) {
    EndEnemyPhase(sceneId);
    return;
  }
  DecideEnemyTarget(*SelectedEnemy);
  if (Map.targetColumn == -1) {
    // The enemy that found nothing is still ready, so the first time this is
    // the same enemy again: its action ends and it is focused once more.
    SelectedEnemy = FirstReadyEnemy();
    if (SelectedEnemy == nullptr) {
      EndEnemyPhase(sceneId);
      return;
    }
    EndUnitAction(*SelectedEnemy);
    SearchMoves(*SelectedEnemy);
    FocusTimer = 0;
    sceneId = SceneEnemyFocus;
    return;
  }
  // None when the enemy only advances: no soldier stands off the map.
  SelectedSoldier = PlayerAt(Map.foeColumn, Map.foeRow);
  CellAt(SelectedEnemy->column, SelectedEnemy->row).occupant = -1;
  WalkStep = 0;
  WalkLength = static_cast<std::int32_t>(MoveRouteAt(Map.targetColumn, Map.targetRow).size());
  sceneId = SceneEnemyWalk;
}

void EnemyWalk(Scene& sceneId) {
  DrawBattlefield();
  DrawReachOverlay(ReachMove);
  DrawPlayers();
  DrawEnemies();
  AdvanceWalk(*SelectedEnemy, Map.targetColumn, Map.targetRow);
  if (WalkStep < WalkLength) return;
  EndUnitAction(*SelectedEnemy);
  WalkStep = 0;
  CellAt(SelectedEnemy->column, SelectedEnemy->row).occupant = SelectedEnemy->side;
  InputLatch = 1;
  WalkFrameCounter = 0;
  if (SelectedSoldier == nullptr) {
    HandOnAfterAdvance(sceneId);
    return;
  }
  SceneTimer = 0;
  ResolveStrike(*SelectedEnemy, *SelectedSoldier);
  sceneId = SceneEnemyStrike;
}

void PlayerBanner(Scene& sceneId) {
  DrawField();
  DrawTurnBanner(PlayerTurnImage);
  ++SceneTimer;
  if (SceneTimer != BannerFrames) return;
  SelectedSoldier = FirstReadySoldier();
  if (SelectedSoldier != nullptr) {
    JumpViewTo(SelectedSoldier->column, SelectedSoldier->row);
    PlaceCursor(SelectedSoldier->column, SelectedSoldier->row);
  }
  sceneId = ScenePlayerSelect;
}
