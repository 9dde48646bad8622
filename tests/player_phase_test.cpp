// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/player_phase.h"

#include <gtest/gtest.h>

#include "map/cursor.h"
#include "map/reach.h"
#include "tests/trace.h"
#include "testsupport/session.h"
#include "turn/menu.h"
#include "turn/strike.h"

namespace {

using Lines = std::vector<std::string>;

// Soldier on (11, 9) strikes the enemy on (12, 9) through the menus.
void OrderStrike(Session& s, Unit& soldier, Unit& enemy) {
  // Both units are placed before the menus open so the cursor trip and the red reach see them; Z
  // opens the unit menu, Down moves the highlight to the second entry, and Z picks it.
  PutOnSquare(soldier, 11, 9);
  PutOnSquare(enemy, 12, 9);
  MoveCursorTo(s, 11, 9);
  s.Tap(KeyZ);
  s.Tap(KeyDown);
  s.Tap(KeyZ);
  // An ASSERT in a void helper returns from the helper only, so the calling test keeps running
  // after a failure here.
  ASSERT_EQ(SceneId, SceneAttackTarget);
  // Right puts the cursor on (12, 9), the enemy's square, and Z held for one frame confirms it.
  s.Tap(KeyRight);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, ScenePlayerStrike);
}

TEST(PlayerPhase, SelectMoveTakeBackMoveAgainAndStrike) {
  Session s;
  // The seed fixes the roll as a hit, so the damage and hit points checked below are exact.
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  PutOnSquare(Enemy(2), 12, 9);
  MoveCursorTo(s, 9, 8);
  // Z on soldier 1's square opens its menu, here with three entries.
  s.Run(1, {KeyZ});
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(SelectedSoldier, &Soldier(1));
  EXPECT_EQ(Menu.count, 3);
  // An empty frame lets Z go before the next press.
  s.Run(1, {});
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneMoveTarget);
  MoveCursorTo(s, 11, 8);
  // Route digits are 1 up, 2 right, 3 down, 4 left, as in the reach tests, so "22" is two steps
  // right from (9, 8).
  EXPECT_EQ(MoveRouteAt(11, 8), "22");
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, ScenePlayerWalk);
  // The start square is freed as soon as the walk begins.
  EXPECT_EQ(CellAt(9, 8).occupant, -1);

  // One square every third frame; the menu opens after the last step.
  std::vector<int> columns;
  // Two squares at three frames each, so the column changes on frames 3 and 6.
  for (int frame = 1; frame <= 6; ++frame) {
    s.Run(1, {});
    columns.push_back(Soldier(1).column);
  }
  EXPECT_EQ(columns, (std::vector<int>{9, 9, 10, 10, 10, 11}));
  EXPECT_EQ(SceneId, SceneUnitMenu);
  // After a walk the menu has two entries because the move entry is gone.
  EXPECT_EQ(Menu.count, 2);
  EXPECT_EQ(SelectedMenuLabel(), "攻撃");
  // The soldier stands on (11, 8), but the square is not claimed while the menu is open; after the
  // strike the new square holds occupant 0.
  EXPECT_EQ(CellAt(11, 8).occupant, -1);

  // Taken back: soldier and cursor on the start, the same blue reach.
  s.Run(1, {});
  // Cancel from the menu after a walk puts the soldier, the cursor and the occupant back on the
  // start.
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(Soldier(1).column, 9);
  EXPECT_EQ(Soldier(1).row, 8);
  EXPECT_EQ(Cursor.column, 9);
  EXPECT_EQ(CellAt(9, 8).occupant, 0);
  EXPECT_TRUE(CellAt(11, 8).inMoveReach);

  MoveCursorTo(s, 11, 9);
  s.Run(1, {KeyZ});
  // The route to (11, 9) is three squares long, so the walk takes 3 × 3 = 9 frames.
  EXPECT_EQ(s.RunUntilSceneLeaves(ScenePlayerWalk), 9);
  EXPECT_EQ(Soldier(1).column, 11);
  EXPECT_EQ(Soldier(1).row, 9);
  s.Run(1, {});
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneAttackTarget);
  // A red reach of range 1 marks the neighbour but not the soldier's own square.
  EXPECT_TRUE(CellAt(12, 9).inAttackReach);
  EXPECT_FALSE(CellAt(11, 9).inAttackReach);
  s.Tap(KeyRight);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, ScenePlayerStrike);
  EXPECT_EQ(SelectedEnemy, &Enemy(2));
  // Damage 10 leaves 35 hit points, so Enemy 2 started at 45.
  EXPECT_EQ(StrikeOutcome.damage, 10);
  EXPECT_EQ(Enemy(2).hp, 35);
  // The soldier is spent at once, before the strike display ends.
  EXPECT_FALSE(Soldier(1).ready);
  EXPECT_EQ(CellAt(11, 9).occupant, 0);

  // The strike shows 30 frames over the enemy, 7 and 4 squares into the view.
  s.Run(1, {});
  EXPECT_TRUE(Contains(s.frame, "KitDrawImage 217 124 image/attack.png#0"));
  EXPECT_TRUE(Contains(s.frame, "KitDrawTextF 217 124 \"10\" 255,255,255"));
  // The frame already run plus these 29 make the 30 frames of display.
  EXPECT_EQ(s.RunUntilSceneLeaves(ScenePlayerStrike), 29);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  s.Run(1, {});
  // The finished soldier is drawn with a text mark over it.
  EXPECT_TRUE(Contains(s.frame, "KitDrawText 212 138 \"E\" 255,255,255 0,0,0"));
  // A finished soldier opens no menu.
  MoveCursorTo(s, 11, 9);
  // Z held for three frames on a finished soldier leaves the free cursor in place.
  s.Run(3, {KeyZ});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
}

TEST(PlayerPhase, ConfirmHeldOntoAReadySoldierOpensItsMenuThere) {
  Session s;
  s.StartInPlayerPhase();
  EndUnitAction(Soldier(1));
  PutOnSquare(Soldier(4), 10, 8);
  MoveCursorTo(s, 9, 8);
  // Held on the finished soldier, then carried right onto soldier 4.
  s.Run(2, {KeyZ});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(InputLatch, 0);
  // The cursor moves before the confirm is read in the same frame, so Z lands on soldier 4.
  s.Run(1, {KeyZ, KeyRight});
  EXPECT_EQ(Cursor.column, 10);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(SelectedSoldier, &Soldier(4));
}

TEST(PlayerPhase, OwnSquareWalkTakesOneFrameAndTwoEntries) {
  Session s;
  s.StartInPlayerPhase();
  MoveCursorTo(s, 9, 8);
  // Z opens the menu, Z picks move from the first entry, and Z on the soldier's own square starts
  // a walk of no squares.
  s.Tap(KeyZ);
  s.Tap(KeyZ);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, ScenePlayerWalk);
  // A walk of zero squares ends after one frame.
  s.Run(1, {});
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Menu.count, 2);
  s.Run(1, {});
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(Soldier(1).column, 9);
  // Cancel again: the three-entry menu; a third: the free cursor.
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Menu.count, 3);
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(CellAt(9, 8).occupant, 0);
}

TEST(PlayerPhase, WalkThenAttackCancelledThenMenuCancelledTakesTheWalkBack) {
  Session s;
  s.StartInPlayerPhase();
  MoveCursorTo(s, 9, 8);
  s.Tap(KeyZ);
  s.Tap(KeyZ);
  // (9, 6) is two squares up from the start.
  MoveCursorTo(s, 9, 6);
  s.Run(1, {KeyZ});
  s.RunUntilSceneLeaves(ScenePlayerWalk);
  s.Run(1, {});
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneAttackTarget);
  // The cursor wanders off in the attack choice; cancel brings it back.
  s.Taps(KeyLeft, 3);
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Cursor.column, 9);
  EXPECT_EQ(Cursor.row, 6);
  EXPECT_EQ(SelectedMenuLabel(), "攻撃");
  // A second cancel takes the walk back, freeing (9, 6) and putting occupant 0 on (9, 8) again.
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(Soldier(1).row, 8);
  EXPECT_EQ(CellAt(9, 8).occupant, 0);
  EXPECT_EQ(CellAt(9, 6).occupant, -1);
}

TEST(PlayerPhase, AttackConfirmWithoutATargetDoesNothingButCancelStillActs) {
  Session s;
  s.StartInPlayerPhase();
  // The enemy is two squares right of the soldier, outside a red reach of range 1.
  PutOnSquare(Enemy(1), 11, 8);
  MoveCursorTo(s, 9, 8);
  s.Tap(KeyZ);
  s.Tap(KeyDown);
  s.Tap(KeyZ);
  ASSERT_EQ(SceneId, SceneAttackTarget);
  // Out of the red reach (range 1), and a red square with nobody on it.
  s.Taps(KeyRight, 2);
  s.Run(2, {KeyZ});
  EXPECT_EQ(SceneId, SceneAttackTarget);
  s.Run(1, {});
  // (10, 8) is red but empty, and confirm still does nothing there.
  s.Taps(KeyLeft, 1);
  s.Run(1, {KeyZ});
  EXPECT_EQ(SceneId, SceneAttackTarget);
  // With Z and X in one frame, the confirm finds no target, so the cancel acts and the enemy's hit
  // points stay full.
  s.Run(1, {KeyZ, KeyX});
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Enemy(1).hp, Enemy(1).hpMax);
}

TEST(PlayerPhase, ConfirmOnAnEnemyShowsItsReachUntilCancel) {
  Session s;
  s.StartInPlayerPhase();
  // An enemy stands on (15, 11), so confirm shows its move reach instead of a menu.
  MoveCursorTo(s, 15, 11);
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, SceneEnemyReachView);
  EXPECT_TRUE(CellAt(15, 11).inMoveReach);
  EXPECT_TRUE(CellAt(15, 7).inMoveReach);
  s.Run(1, {});
  // Arrows do not move the cursor in this scene, and the last image drawn is not the cursor.
  s.Run(1, {KeyLeft});
  EXPECT_EQ(Cursor.column, 15);
  EXPECT_TRUE(Only(s.frame, {"KitDrawImage"}).back().find("cursor") == std::string::npos);
  s.Run(1, {KeyZ});
  EXPECT_EQ(SceneId, SceneEnemyReachView);
  s.Run(1, {KeyX});
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  // Cancel returns to the free cursor with no latch set.
  EXPECT_EQ(InputLatch, 0);
}

TEST(PlayerPhase, SystemMenuOpensOnAnEmptySquareAndCancelCloses) {
  Session s;
  s.StartInPlayerPhase();
  // No unit stands under the starting cursor, so Z opens the system menu.
  s.Run(1, {KeyZ});
  ASSERT_EQ(SceneId, SceneSystemMenu);
  s.Run(1, {});
  EXPECT_TRUE(Contains(s.frame, "KitDrawImage 250 200 image/menu.png"));
  s.Tap(KeyX);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  // Closing the system menu clears its labels.
  EXPECT_TRUE(Menu.labels.empty());
}

TEST(PlayerPhase, EndTurnReadiesEverySoldierAndStartsTheEnemyBanner) {
  Session s;
  s.StartInPlayerPhase();
  EndUnitAction(Soldier(3));
  // Tap Z opens the system menu, and Z on its first entry ends the turn.
  s.Tap(KeyZ);
  s.Run(1, {KeyZ});
  EXPECT_EQ(SceneId, SceneEnemyBanner);
  EXPECT_EQ(SceneTimer, 0);
  // Ending the turn readies soldier 3, which had finished before, and resets its animation step.
  EXPECT_TRUE(Soldier(3).ready);
  EXPECT_EQ(Soldier(3).animStep, 0.0625);
}

TEST(PlayerPhase, QuitEndsTheProgramAfterTheFrameItWasChosenIn) {
  Session s;
  s.StartInPlayerPhase();
  s.Tap(KeyZ);
  s.Tap(KeyDown);
  // Down highlights the second entry; with Z and X in one frame the confirm wins, so the scene
  // stays on the system menu.
  s.Run(1, {KeyZ, KeyX});
  EXPECT_TRUE(QuitRequested);
  EXPECT_EQ(SceneId, SceneSystemMenu);
  // The frame the quit was chosen in still draws and flips; the next Run returns false after only
  // processing messages and clearing the screen.
  EXPECT_EQ(s.frame.back(), "KitFlip");
  EXPECT_FALSE(s.Run(1, {}));
  EXPECT_EQ(s.frame, (Lines{"KitProcessMessages", "KitClearScreen"}));
}

TEST(PlayerPhase, AWeakEnemyFallsAfterTheDisplayAndFreesItsSquare) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  // 5 hit points minus the damage of 10 gives -5.
  Enemy(5).hp = 5;
  OrderStrike(s, Soldier(1), Enemy(5));
  EXPECT_EQ(Enemy(5).hp, -5);
  EXPECT_TRUE(StrikeOutcome.fell);
  // The enemy stays alive through the first 29 display frames and falls on the 30th, freeing (12,
  // 9).
  for (int t = 0; t < 30; ++t) {
    s.Run(1, {});
    if (t < 29) {
      ASSERT_TRUE(Enemy(5).alive) << t;
    }
  }
  EXPECT_FALSE(Enemy(5).alive);
  EXPECT_EQ(CellAt(12, 9).occupant, -1);
  EXPECT_EQ(EnemyAt(12, 9), nullptr);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
}

TEST(PlayerPhase, TheLastEnemyFallingWinsAndEndsAfterFiftyFrames) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  KeepOnly({0}, {12});
  // With one hit point, the hit fells it.
  Enemy(13).hp = 1;
  OrderStrike(s, Soldier(1), Enemy(13));
  s.RunUntilSceneLeaves(ScenePlayerStrike);
  EXPECT_EQ(SceneId, SceneGameClear);
  EXPECT_EQ(SceneTimer, 0);
  int shown = 0;
  while (s.Run(1, {KeyZ})) ++shown;
  EXPECT_EQ(shown, 50);
}

}  // namespace
