// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/player_phase.h"

#include "core/input.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/reach.h"
#include "turn/menu.h"
#include "turn/strike.h"
#include "units/unit_draw.h"

// The soldier whose turn is being handled. PlayerSelectConfirm sets it when confirm lands on a
// soldier. The move, walk, menu and attack scenes dereference it, so they must only be entered
// after it is set.
Unit* SelectedSoldier = nullptr;
// Set only when an attack is confirmed. EnemyStrike overwrites it with the next ready enemy.
Unit* SelectedEnemy = nullptr;
Scene MenuReturnScene = ScenePlayerSelect;
// WalkStep is the index of the next route digit to take. WalkLength is the count of digits in the
// route. WalkFrameCounter counts frames so steps can be spaced apart.
std::int32_t WalkStep = 0;
std::int32_t WalkLength = 0;
std::int32_t WalkFrameCounter = 0;

// Puts every selection and walk counter back to the free-cursor start. Nothing else in this file
// clears them all at once.
void ResetTurnState() {
  SelectedSoldier = nullptr;
  SelectedEnemy = nullptr;
  MenuReturnScene = ScenePlayerSelect;
  WalkStep = 0;
  WalkLength = 0;
  WalkFrameCounter = 0;
}

struct RouteStep {
  char digit;
  int dColumn;
  int dRow;
};
// Digit '1' moves one row up, '2' one column right, '3' one row down and '4' one column left.
constexpr RouteStep RouteSteps[] = {{'1', 0, -1}, {'2', 1, 0}, {'3', 0, 1}, {'4', -1, 0}};

// Finds the digit in RouteSteps and adds its offset, negated when reversed. A digit not in the
// table leaves the unit where it is.
void StepUnit(Unit& unit, char digit, bool reversed) {
  int sign = reversed ? -1 : 1;
  for (const RouteStep& step : RouteSteps) {
    if (step.digit != digit) continue;
    unit.column += sign * step.dColumn;
    unit.row += sign * step.dRow;
  }
}

void AdvanceWalk(Unit& walker, std::int32_t routeColumn, std::int32_t routeRow) {
  ++WalkFrameCounter;
  // Steps happen only when the counter is a multiple of WalkFramesPerStep. With 3, the counter
  // values 3, 6 and 9 take digits 0, 1 and 2.
  if (WalkFrameCounter % WalkFramesPerStep != 0) return;
  RouteString route = MoveRouteAt(routeColumn, routeRow);
  // Past the route's end WalkStep still rises, with no step taken. The caller ends the walk by
  // comparing it with WalkLength.
  if (WalkStep < static_cast<std::int32_t>(route.size())) StepUnit(walker, route[WalkStep], false);
  ++WalkStep;
}

// The keys' half of a scene runs only while the latch is free; a latched
// frame may free it instead.
static bool LatchFree() {
  if (InputLatch == 0) return true;
  // The frame that finds the latch set never reads confirm or cancel, even when it frees the latch
  // here.
  ReleaseInputLatchWhenKeysUp();
  return false;
}

// Confirm is tried first; cancel when confirm is up or found nothing to do.
static bool ConfirmHeld() { return KeyHeld(KeyConfirm); }
static bool CancelHeld() { return KeyHeld(KeyCancel); }

static void TickAnimations() {
  TickPlayerAnimation();
  TickEnemyAnimation();
}

static void DrawUnits() {
  DrawPlayers();
  DrawEnemies();
}

static void ShowPanelsAtCursor() {
  ShowPlayerPanelAtCursor();
  ShowEnemyPanelAtCursor();
}

// Writes the unit's side into its cell's occupant, which HeldBySoldier reads. A walk clears the
// starting cell, and this marks the square the unit ends on.
static void MarkSquare(const Unit& unit) { CellAt(unit.column, unit.row).occupant = unit.side; }

// Checks a soldier first, then an enemy, then opens the system menu. Every branch but the finished
// soldier sets the latch, so the next scene ignores the held key.
static void PlayerSelectConfirm(Scene& sceneId) {
  // This is set even when the soldier has already acted; the early return below does not clear it.
  SelectedSoldier = PlayerAt(Cursor.column, Cursor.row);
  if (SelectedSoldier != nullptr) {
    // A finished soldier: the latch stays free, so a held confirm acts again
    // as soon as the cursor reaches a ready one.
    if (!SelectedSoldier->ready) return;
    // Cancel in the menu opened from here goes back to the free cursor; no walk is taken back.
    MenuReturnScene = ScenePlayerSelect;
    sceneId = SceneUnitMenu;
    BuildUnitMenu(SelectedSoldier->column, SelectedSoldier->row, false);
    InputLatch = 1;
    return;
  }
  if (Unit* enemy = EnemyAt(Cursor.column, Cursor.row)) {
    // Fills the ReachMove marks from the enemy's move and side so EnemyReachView can draw them.
    ComputeReach(enemy->move, enemy->column, enemy->row, ReachMove, enemy->side);
    sceneId = SceneEnemyReachView;
    InputLatch = 1;
    return;
  }
  sceneId = SceneSystemMenu;
  BuildSystemMenu();
  InputLatch = 1;
}

void PlayerSelect(Scene& sceneId) {
  TickAnimations();
  UpdateCursor();
  DrawBattlefield();
  DrawUnits();
  DrawCursor();
  ShowPanelsAtCursor();
  if (LatchFree() && ConfirmHeld()) PlayerSelectConfirm(sceneId);
}

// Accepts only a square marked in the move reach. A false return lets MoveTarget try cancel in the
// same frame. The latch is not set, because the walk scene reads no keys.
static bool MoveTargetConfirm(Scene& sceneId) {
  if (!CellAt(Cursor.column, Cursor.row).inMoveReach) return false;
  // Clears the starting square before the walk. MarkSquare marks the soldier again when it waits,
  // attacks or has its walk taken back.
  CellAt(SelectedSoldier->column, SelectedSoldier->row).occupant = -1;
  WalkStep = 0;
  // The route is read from the chosen square, and PlayerWalk reads that same square through the
  // cursor.
  WalkLength = static_cast<std::int32_t>(MoveRouteAt(Cursor.column, Cursor.row).size());
  MenuReturnScene = SceneMoveTarget;
  sceneId = ScenePlayerWalk;
  return true;
}

static void ReturnToUnitMenu(Scene& sceneId) {
  sceneId = SceneUnitMenu;
  // The target scenes let the cursor roam, so it is brought back onto the soldier before the menu
  // shows.
  PlaceCursor(SelectedSoldier->column, SelectedSoldier->row);
  InputLatch = 1;
}

void MoveTarget(Scene& sceneId) {
  TickAnimations();
  UpdateCursor();
  DrawBattlefield();
  DrawReachOverlay(ReachMove);
  DrawUnits();
  DrawCursor();
  ShowPanelsAtCursor();
  if (!LatchFree()) return;
  // When confirm finds nothing to do, the same frame still tests cancel.
  if (ConfirmHeld() && MoveTargetConfirm(sceneId)) return;
  if (CancelHeld()) {
    BuildUnitMenu(SelectedSoldier->column, SelectedSoldier->row, false);
    ReturnToUnitMenu(sceneId);
  }
}

void PlayerWalk(Scene& sceneId) {
  DrawBattlefield();
  DrawReachOverlay(ReachMove);
  DrawUnits();
  // The cursor stays on the chosen square, so its route is the one walked.
  AdvanceWalk(*SelectedSoldier, Cursor.column, Cursor.row);
  // For example, a 4-digit route steps on frames 3, 6, 9 and 12. WalkStep reaches 4 on frame 12,
  // and the menu opens in that frame.
  if (WalkStep >= WalkLength) {
    sceneId = SceneUnitMenu;
    // Step and counter are reset so the next walk starts from zero. WalkLength is set again at the
    // next walk's start.
    WalkStep = 0;
    InputLatch = 1;
    WalkFrameCounter = 0;
    BuildUnitMenu(SelectedSoldier->column, SelectedSoldier->row, true);
    // Makes a cancel in this menu take the walk back.
    MenuReturnScene = SceneMoveTarget;
  }
}

// Move and Attack compute the reach afresh from where the soldier stands now, so after a walk it
// comes from the new square. Any other label returns false, so cancel is still tried.
static bool UnitMenuConfirm(Scene& sceneId) {
  Unit& soldier = *SelectedSoldier;
  std::string label = SelectedMenuLabel();
  if (label == LabelMove) {
    ComputeReach(soldier.move, soldier.column, soldier.row, ReachMove, soldier.side);
    sceneId = SceneMoveTarget;
  } else if (label == LabelAttack) {
    ComputeReach(soldier.range, soldier.column, soldier.row, ReachAttack, soldier.side);
    sceneId = SceneAttackTarget;
  } else if (label == LabelWait) {
    // Marks the square, whose occupant was cleared if the soldier walked.
    MarkSquare(soldier);
    EndUnitAction(soldier);
    ReleaseMenu();
    sceneId = ScenePlayerSelect;
  } else {
    return false;
  }
  InputLatch = 1;
  return true;
}

// The menu is released in either case. Only a menu opened after a walk leads back to the move
// choice.
static void UnitMenuCancel(Scene& sceneId) {
  ReleaseMenu();
  InputLatch = 1;
  if (MenuReturnScene != SceneMoveTarget) {
    sceneId = ScenePlayerSelect;
    return;
  }
  // Take the walk back: the cursor still stands on the walk's last square.
  RouteString route = MoveRouteAt(Cursor.column, Cursor.row);
  // Each digit's offset is taken back. The offsets add up the same in any order, so the soldier
  // lands on the walk's start. For example, "221" moved +2 columns and -1 row, and taking it back
  // gives -2 and +1.
  for (char digit : route) StepUnit(*SelectedSoldier, digit, true);
  PlaceCursor(SelectedSoldier->column, SelectedSoldier->row);
  // Marks the start square again, since its occupant was cleared when the walk began.
  MarkSquare(*SelectedSoldier);
  sceneId = SceneMoveTarget;
  // A menu reached later by cancelling the move choice must not take the walk back a second time.
  MenuReturnScene = ScenePlayerSelect;
}

void UnitMenu(Scene& sceneId) {
  TickAnimations();
  UpdateMenuCursor();
  DrawBattlefield();
  DrawUnits();
  DrawCursor();
  ShowPlayerPanelAtCursor();
  DrawUnitMenu();
  if (!LatchFree()) return;
  if (ConfirmHeld() && UnitMenuConfirm(sceneId)) return;
  if (CancelHeld()) UnitMenuCancel(sceneId);
}

// Needs both the attack-reach mark and a living enemy on the square. A marked empty square returns
// false, so cancel is tried.
static bool AttackTargetConfirm(Scene& sceneId) {
  Unit* enemy = EnemyAt(Cursor.column, Cursor.row);
  if (!CellAt(Cursor.column, Cursor.row).inAttackReach || enemy == nullptr) return false;
  SelectedEnemy = enemy;
  // The strike is rolled and the hp lowered here, at confirm. ScenePlayerStrike only shows the
  // stored outcome.
  ResolveStrike(*SelectedSoldier, *SelectedEnemy);
  EndUnitAction(*SelectedSoldier);
  MarkSquare(*SelectedSoldier);
  ReleaseMenu();
  sceneId = ScenePlayerStrike;
  // DrawStrike counts SceneTimer up from here to StrikeFrames.
  SceneTimer = 0;
  InputLatch = 1;
  return true;
}

void AttackTarget(Scene& sceneId) {
  TickAnimations();
  UpdateCursor();
  DrawBattlefield();
  DrawReachOverlay(ReachAttack);
  DrawUnits();
  DrawCursor();
  ShowSelectedPanel(SelectedSoldier);
  ShowPanelsAtCursor();
  if (!LatchFree()) return;
  if (ConfirmHeld() && AttackTargetConfirm(sceneId)) return;
  // The menu was kept: the same entries come back, the same one lit.
  if (CancelHeld()) ReturnToUnitMenu(sceneId);
}

// End Turn readies the soldiers before the enemy phase starts. Quit releases the menu and raises
// the flag but leaves sceneId as it is.
static bool SystemMenuConfirm(Scene& sceneId, bool& quitRequested) {
  std::string label = SelectedMenuLabel();
  if (label == LabelEndTurn) {
    ReleaseMenu();
    ReadyPlayers();
    SceneTimer = 0;
    sceneId = SceneEnemyBanner;
    InputLatch = 1;
    return true;
  }
  if (label == LabelQuit) {
    // The frame is still shown; the loop ends at its next check.
    ReleaseMenu();
    quitRequested = true;
    return true;
  }
  return false;
}

void SystemMenu(Scene& sceneId, bool& quitRequested) {
  TickAnimations();
  UpdateMenuCursor();
  DrawBattlefield();
  DrawUnits();
  DrawCursor();
  DrawSystemMenu();
  if (!LatchFree()) return;
  if (ConfirmHeld() && SystemMenuConfirm(sceneId, quitRequested)) return;
  // Cancel closes the system menu without acting.
  if (CancelHeld()) {
    ReleaseMenu();
    sceneId = ScenePlayerSelect;
    InputLatch = 1;
  }
}

void EnemyReachView(Scene& sceneId) {
  TickAnimations();
  DrawBattlefield();
  DrawReachOverlay(ReachMove);
  DrawUnits();
  ShowPanelsAtCursor();
  // Leaves with the latch free.
  if (LatchFree() && CancelHeld()) sceneId = ScenePlayerSelect;
}
