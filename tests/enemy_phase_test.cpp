// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/enemy_phase.h"

#include <gtest/gtest.h>

#include "map/cursor.h"
#include "map/reach.h"
#include "tests/trace.h"
#include "testsupport/session.h"
#include "turn/player_phase.h"
#include "turn/strike.h"

namespace {

using Lines = std::vector<std::string>;


// Resets the move-reach mark on every cell of the map, so that in each case below only the squares
// the case lists count as reachable.
void ClearMoveMarks() {
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) CellAt(column, row).inMoveReach = 0;
  }
}

// One scan case: squares marked as in move reach, soldiers placed in roster order, and the
// expected target square and foe square. A targetColumn of -1 means no target is expected, and the
// other three numbers go unchecked.
struct TargetCase {
  const char* name;
  std::vector<std::pair<int, int>> reach;
  std::vector<std::pair<int, int>> soldiers;
  int targetColumn, targetRow, foeColumn, foeRow;
};

// In "row 3 before row 4", (2,4) has a foe on its left and (5,3) has one on its right, yet (5,3)
// wins because row 3 is scanned first. In "column order within a row", (3,5) beats (9,5), so the
// foe is (2,5). In "nobody touched", the soldier at (7,5) is two columns from (5,5), so nothing is
// found.
TEST(EnemyTarget, ScanRowByRowThenColumnAndFoesRightLeftBelowAbove) {
  const TargetCase cases[] = {
      {"row 3 before row 4", {{2, 4}, {5, 3}}, {{1, 4}, {6, 3}}, 5, 3, 6, 3},
      {"right before above", {{5, 5}}, {{5, 4}, {6, 5}}, 5, 5, 6, 5},
      {"left before below", {{5, 5}}, {{5, 6}, {4, 5}}, 5, 5, 4, 5},
      {"below before above", {{5, 5}}, {{5, 4}, {5, 6}}, 5, 5, 5, 6},
      {"column order within a row", {{9, 5}, {3, 5}}, {{10, 5}, {2, 5}}, 3, 5, 2, 5},
      {"nobody touched", {{5, 5}}, {{7, 5}}, -1, 0, 0, 0},
  };
  for (const TargetCase& c : cases) {
    // Each case gets a fresh session, so marks and positions cannot leak from one case into the
    // next.
    Session s;
    s.StartInPlayerPhase();
    KeepOnly({}, {});
    ClearMoveMarks();
    // Marks are set by hand rather than computed, which isolates the scan order from the reach
    // calculation.
    for (auto [column, row] : c.reach) CellAt(column, row).inMoveReach = 1;
    for (std::size_t i = 0; i < c.soldiers.size(); ++i) {
      PutOnSquare(PlayerRoster[i], c.soldiers[i].first, c.soldiers[i].second);
    }
    FindEnemyTarget();
    EXPECT_EQ(Map.targetColumn, c.targetColumn) << c.name;
    // With no target, only the -1 marker is checked, because the other map fields hold whatever
    // they held before.
    if (c.targetColumn == -1) continue;
    EXPECT_EQ(Map.targetRow, c.targetRow) << c.name;
    EXPECT_EQ(Map.foeColumn, c.foeColumn) << c.name;
    EXPECT_EQ(Map.foeRow, c.foeRow) << c.name;
  }
}

// Lets enemy 1 decide, from (column, row), with the given movement points.
void Decide(Session& s, int column, int row, int move) {
  // The reach is computed from the enemy's square before the decide scene runs its single frame.
  PutOnSquare(Enemy(1), column, row);
  Enemy(1).move = move;
  SelectedEnemy = &Enemy(1);
  ComputeReach(move, column, row, ReachMove, SideEnemy);
  SceneId = SceneEnemyDecide;
  s.Run(1, {});
}

// The enemy at (10,10) already touches Soldier 1 at (11,10). But (10,9) lies in row 9, which is
// scanned before row 10, and Soldier 2 at (9,9) is on its left. So the enemy walks one square up
// and fights Soldier 2 instead.
TEST(EnemyPhase, AnAdjacentEnemyStillWalksToAnEarlierSquare) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  KeepOnly({0, 1}, {0});
  PutOnSquare(Soldier(1), 11, 10);
  PutOnSquare(Soldier(2), 9, 9);
  Decide(s, 10, 10, 1);
  ASSERT_EQ(SceneId, SceneEnemyWalk);
  EXPECT_EQ(Map.targetColumn, 10);
  EXPECT_EQ(Map.targetRow, 9);
  EXPECT_EQ(SelectedSoldier, &Soldier(2));
  // The walker's square is emptied as soon as the walk begins.
  EXPECT_EQ(CellAt(10, 10).occupant, -1);
  // One step takes three frames, as the four-step test below shows. After that the strike scene
  // has begun.
  s.Run(3, {});
  EXPECT_EQ(SceneId, SceneEnemyStrike);
  EXPECT_EQ(Enemy(1).row, 9);
  EXPECT_EQ(CellAt(10, 9).occupant, 1);
  // The seed chosen for a hit guarantees that the strike lands and costs Soldier 2 some HP.
  EXPECT_LT(Soldier(2).hp, Soldier(2).hpMax);
  EXPECT_FALSE(Enemy(1).ready);
  EXPECT_EQ(InputLatch, 1);
}

// No square in row 9 touches a soldier, so the first target found is (10,10) itself. The walk has
// zero steps and lasts one frame, after which the enemy is back on its square.
TEST(EnemyPhase, TargetOnItsOwnSquareWalksForOneFrame) {
  Session s;
  s.StartInPlayerPhase();
  KeepOnly({0}, {0});
  PutOnSquare(Soldier(1), 11, 10);
  Decide(s, 10, 10, 1);
  ASSERT_EQ(SceneId, SceneEnemyWalk);
  EXPECT_EQ(WalkLength, 0);
  EXPECT_EQ(CellAt(10, 10).occupant, -1);
  s.Run(1, {});
  EXPECT_EQ(SceneId, SceneEnemyStrike);
  EXPECT_EQ(CellAt(10, 10).occupant, 1);
  EXPECT_EQ(WalkFrameCounter, 0);
}

// Frames 1 and 2 stay at column 10, and the enemy then steps on every third frame (3, 6, 9 and
// 12). The HP stays full until frame 12, when the fourth step and the strike happen together. The
// damage is the enemy's attack minus the soldier's defence.
TEST(EnemyPhase, AFourStepRouteStepsEveryThirdFrameAndStrikesOnTheLast) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  KeepOnly({0}, {0});
  PutOnSquare(Soldier(1), 15, 10);
  Decide(s, 10, 10, 5);
  ASSERT_EQ(MoveRouteAt(14, 10), "2222");
  std::vector<int> columns;
  for (int frame = 1; frame <= 12; ++frame) {
    s.Run(1, {});
    columns.push_back(Enemy(1).column);
    if (frame < 12) {
      ASSERT_EQ(Soldier(1).hp, Soldier(1).hpMax) << frame;
    }
  }
  EXPECT_EQ(columns, (std::vector<int>{10, 10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14}));
  EXPECT_EQ(SceneId, SceneEnemyStrike);
  EXPECT_EQ(Soldier(1).hp, Soldier(1).hpMax - (Enemy(1).atk - Soldier(1).def));
}

// The opacity rises by 17 per frame, reaching 255 at t=15, holds through t=30, then falls to 17 at
// t=44. After the 45th frame, focus moves to enemy 1.
TEST(TurnBanner, FadesInHoldsAndFadesOut) {
  Session s;
  s.StartInPlayerPhase();
  SceneId = SceneEnemyBanner;
  SceneTimer = 0;
  std::vector<int> opacities;
  for (int t = 0; t < 45; ++t) {
    ASSERT_EQ(SceneId, SceneEnemyBanner) << t;
    s.Run(1, {});
    // Each banner frame draws exactly one blend, one banner image and one blend reset.
    Lines blends = Only(s.frame, {"KitSetBlend", "KitDrawImage 200 200"});
    ASSERT_EQ(blends.size(), 3u);
    EXPECT_EQ(blends[1], "KitDrawImage 200 200 image/enemy_turn.png");
    EXPECT_EQ(blends[2], "KitSetBlend 0 0");
    // The opacity is the number that follows the prefix "KitSetBlend 1 ".
    opacities.push_back(std::stoi(blends[0].substr(std::string("KitSetBlend 1 ").size())));
  }
  for (int t = 0; t <= 15; ++t) EXPECT_EQ(opacities[t], 17 * t);
  for (int t = 16; t <= 30; ++t) EXPECT_EQ(opacities[t], 255);
  for (int t = 31; t <= 44; ++t) EXPECT_EQ(opacities[t], 255 - 17 * (t - 30));
  EXPECT_EQ(SceneId, SceneEnemyFocus);
  EXPECT_EQ(SelectedEnemy, &Enemy(1));
}

// An enemy already inside the view box needs no scrolling, so only the focus delay of five frames
// remains.
TEST(EnemyFocus, AnEnemyInTheBoxCostsFiveFrames) {
  Session s;
  s.StartInPlayerPhase();
  SelectedEnemy = &Enemy(1);
  SceneId = SceneEnemyFocus;
  FocusTimer = 0;
  EXPECT_EQ(s.RunUntilSceneLeaves(SceneEnemyFocus), 5);
  EXPECT_EQ(SceneId, SceneEnemyDecide);
}

// Sampled every fifth frame, the column moves 5→6→7→8 and the row reaches 7 by frame 10. The
// fourth sample shows no change, and that frame then leaves for decide.
TEST(EnemyFocus, TheViewGlidesOneSquarePerAxisEveryFifthFrame) {
  Session s(OpenFieldMapText(40, 30));
  s.StartInPlayerPhase();
  ASSERT_EQ(Map.viewColumn, 5);
  PutOnSquare(Enemy(1), 20, 17);
  SelectedEnemy = &Enemy(1);
  SceneId = SceneEnemyFocus;
  FocusTimer = 0;
  std::vector<std::pair<int, int>> views;
  for (int frame = 1; frame <= 20; ++frame) {
    ASSERT_EQ(SceneId, SceneEnemyFocus) << frame;
    s.Run(1, {});
    if (frame % 5 == 0) views.emplace_back(Map.viewColumn, Map.viewRow);
  }
  EXPECT_EQ(views, (std::vector<std::pair<int, int>>{{6, 6}, {7, 7}, {8, 7}, {8, 7}}));
  EXPECT_EQ(SceneId, SceneEnemyDecide);
}

// The loop is capped at 2000 frames, so a phase that never ends fails the test instead of hanging
// it.
TEST(EnemyPhase, WhenNobodyCanReachEachGivesUpAndTheFirstIsFocusedTwice) {
  Session s;
  s.StartInPlayerPhase();
  KeepOnly({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4});
  SceneId = SceneEnemyBanner;
  SceneTimer = 0;
  std::vector<int> focused;
  std::int32_t previous = SceneId;
  while (SceneId != ScenePlayerBanner && s.frames < 2000) {
    s.Run(1, {});
    if (SceneId == SceneEnemyFocus && previous != SceneEnemyFocus) {
      // The roster offset plus 1 turns the selected enemy into its Enemy(n) number.
      focused.push_back(static_cast<int>(SelectedEnemy - EnemyRoster) + 1);
      // The enemy picked after one that gave up carries the mark at once.
      if (focused.size() >= 2) {
        // An enemy that gives up has its ready flag cleared, and the next enemy is already marked
        // when its focus begins.
        EXPECT_FALSE(SelectedEnemy->ready);
      }
    }
    previous = SceneId;
  }
  EXPECT_EQ(focused, (std::vector<int>{1, 1, 2, 3, 4, 5}));
  EXPECT_EQ(SceneId, ScenePlayerBanner);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(EnemyRoster[i].ready) << i;
  // Nobody moved.
  const int startColumns[5] = {16, 15, 17, 17, 15};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EnemyRoster[i].column, startColumns[i]);
}

// With Soldier 1 off the field, the banner's 45 frames end with the selection on Soldier 2, the
// cursor on (8,9) and the view at (0,3).
TEST(PlayerBanner, PutsViewAndCursorOnTheFirstLivingSoldier) {
  Session s;
  s.StartInPlayerPhase();
  TakeOffField(Soldier(1));
  SceneId = ScenePlayerBanner;
  SceneTimer = 0;
  EXPECT_EQ(s.RunUntilSceneLeaves(ScenePlayerBanner), 45);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(SelectedSoldier, &Soldier(2));
  EXPECT_EQ(Cursor.column, 8);
  EXPECT_EQ(Cursor.row, 9);
  EXPECT_EQ(Map.viewColumn, 0);
  EXPECT_EQ(Map.viewRow, 3);
}

}  // namespace
