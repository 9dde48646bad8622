// SPDX-License-Identifier: GPL-3.0-or-later
// The three opponents on the recording kit: a table of positions where each
// must take a named action, decided by the enemy's turn itself; the score's
// table; an advance walked and handed on; and Pack's plan played out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "map/reach.h"
#include "shell/opponent_choice.h"
#include "testsupport/session.h"
#include "turn/enemy_choice.h"
#include "turn/enemy_phase.h"
#include "turn/enemy_score.h"
#include "turn/player_phase.h"
#include "turn/strike.h"

namespace {

struct OpponentTest : ::testing::Test {
  void TearDown() override { UseDesignedOpponent(); }
};

constexpr Opponent AllOpponents[] = {OpponentClassic, OpponentTactician, OpponentPack};

// A unit by its number on the field, its square, and its HP (soldiers; 0
// for full) or movement points (enemies).
struct Placed {
  int number;
  int column;
  int row;
  int value = 0;
};

// The square walked to (column -1: the enemy stays) and the soldier struck
// there, by number (0: none, it only advances).
struct Action {
  int column;
  int row;
  int foe;
  bool operator==(const Action&) const = default;
};
constexpr Action Stays{-1, -1, 0};

struct Position {
  const char* name;
  std::vector<Placed> soldiers;
  // The first acts; the others are still to act in the phase.
  std::vector<Placed> enemies;
  // Classic, Tactician, Pack.
  Action actions[3];
  // A wall of cost 99 down column 15, rows 0 to 20; open ground else.
  bool walled = false;
};

std::string WalledMapText() {
  std::string text = std::to_string(FieldColumns) + "," + std::to_string(FieldRows) + "\n";
  for (int row = 0; row < FieldRows; ++row) {
    for (int column = 0; column < FieldColumns; ++column) {
      if (column > 0) text += ",";
      text += column == 15 && row <= 20 ? "99" : "1";
    }
    text += "\n";
  }
  return text;
}

void SetUpField(const Position& position) {
  std::vector<int> soldiers;
  std::vector<int> enemies;
  for (const Placed& p : position.soldiers) soldiers.push_back(p.number - 1);
  for (const Placed& p : position.enemies) enemies.push_back(p.number - 1);
  KeepOnly(soldiers, enemies);
  for (const Placed& p : position.soldiers) {
    PutOnSquare(Soldier(p.number), p.column, p.row);
    if (p.value > 0) Soldier(p.number).hp = p.value;
  }
  for (const Placed& p : position.enemies) {
    PutOnSquare(Enemy(p.number), p.column, p.row);
    Enemy(p.number).move = p.value;
    Enemy(p.number).ready = 1;
  }
}

// The action the enemy's turn takes: EnemyDecide run for one frame, as the
// phase runs it, the acting enemy's reach searched before.
Action Decided(Session& s, Unit& enemy) {
  SelectedEnemy = &enemy;
  ComputeReach(enemy.move, enemy.column, enemy.row, ReachMove, enemy.side);
  SceneId = SceneEnemyDecide;
  s.Run(1, {});
  if (SceneId != SceneEnemyWalk) {
    EXPECT_EQ(SceneId, SceneEnemyFocus);
    EXPECT_FALSE(enemy.ready) << "an enemy that stays ends its action";
    return Stays;
  }
  int foe = SelectedSoldier == nullptr ? 0 : static_cast<int>(SelectedSoldier - PlayerRoster) + 1;
  return {Map.targetColumn, Map.targetRow, foe};
}

std::string Describe(const Action& action) {
  if (action.column == -1) return "stays";
  return "to (" + std::to_string(action.column) + ", " + std::to_string(action.row) + ")" +
         (action.foe == 0 ? ", striking nobody"
                          : ", striking soldier " + std::to_string(action.foe));
}

// Soldiers by number: 1 a swordsman, DEF 6, 55 HP; 2 a swordsman, DEF 5, 50
// HP; 4 a mage, DEF 3, 35 HP. Enemy 1 strikes with ATK 10 (a hit on DEF 5 is
// 5), enemy 2 with ATK 11 (6 on DEF 5).
const Position Positions[] = {
    {"a kill over chip damage: soldier 2 at 4 HP falls to a hit; soldier 1 is first in reading "
     "order",
     {{1, 10, 8}, {2, 10, 12, 4}},
     {{1, 10, 10, 2}},
     {{10, 9, 1}, {10, 11, 2}, {10, 11, 2}}},
    {"more damage expected: the mage's DEF 3 over the swordsman's DEF 6",
     {{1, 10, 8}, {4, 10, 12}},
     {{1, 10, 10, 2}},
     {{10, 9, 1}, {10, 11, 4}, {10, 11, 4}}},
    {"damage alike: the soldier missing 30 HP",
     {{2, 10, 8}, {3, 10, 12, 20}},
     {{1, 10, 10, 2}},
     {{10, 9, 2}, {10, 11, 3}, {10, 11, 3}}},
    {"one soldier, three squares: not the one soldier 1 could answer from",
     {{1, 3, 7}, {2, 10, 7}},
     {{1, 10, 10, 4}},
     {{9, 7, 2}, {11, 7, 2}, {11, 7, 2}}},
    {"nobody in reach: an advance to the square nearest soldier 1",
     {{1, 10, 10}},
     {{1, 20, 10, 2}},
     {Stays, {18, 10, 0}, {18, 10, 0}}},
    {"nearest by the way, not as the crow flies: soldier 1 is behind the wall",
     {{1, 13, 10}, {2, 20, 18}},
     {{1, 17, 10, 2}},
     {Stays, {19, 10, 0}, {19, 10, 0}},
     true},
    {"boxed in by the wall and its own side: nowhere nearer, so it stays",
     {{1, 13, 10}},
     {{1, 16, 0, 1}, {2, 17, 0, 5}, {3, 16, 1, 5}},
     {Stays, Stays, Stays},
     true},
    {"Pack wounds soldier 2 (10 HP) for enemy 2, which reaches it alone, to finish",
     {{4, 10, 8}, {2, 10, 12, 10}},
     {{1, 10, 10, 2}, {2, 10, 16, 3}},
     {{10, 9, 4}, {10, 9, 4}, {10, 11, 2}}},
    {"Pack leaves soldier 2 (5 HP) to enemy 2, which reaches it alone: no strike wasted",
     {{4, 10, 8}, {2, 10, 12, 5}},
     {{1, 10, 10, 2}, {2, 10, 16, 3}},
     {{10, 9, 4}, {10, 11, 2}, {10, 9, 4}}},
};

TEST_F(OpponentTest, EachTakesItsNamedActionOnEachPosition) {
  for (const Position& position : Positions) {
    for (int o = 0; o < 3; ++o) {
      Session s(position.walled ? WalledMapText() : OpenFieldMapText());
      s.StartInPlayerPhase();
      SetUpField(position);
      OpponentInPlay = AllOpponents[o];
      Unit& enemy = Enemy(position.enemies.front().number);
      // The same answer, asked before the turn without changing anything.
      ComputeReach(enemy.move, enemy.column, enemy.row, ReachMove, enemy.side);
      EnemyChoice asked = ChooseEnemyAction(enemy);
      Action decided = Decided(s, enemy);
      EXPECT_EQ(decided, position.actions[o])
          << position.name << "\n"
          << OpponentWord(AllOpponents[o]) << " went " << Describe(decided) << ", not "
          << Describe(position.actions[o]);
      EXPECT_EQ(asked.targetColumn, decided.column) << position.name;
      if (decided.column != -1) {
        EXPECT_EQ(asked.targetRow, decided.row) << position.name;
      }
    }
  }
}

// Classic asked is the enemies' own rule: the first square in reading order
// beside a soldier, the soldier right, left, below, above.
TEST_F(OpponentTest, ClassicAskedIsTheEnemiesOwnRule) {
  Session s;
  s.StartInPlayerPhase();
  for (const Position& position : Positions) {
    if (position.walled) continue;
    SetUpField(position);
    Unit& enemy = Enemy(position.enemies.front().number);
    ComputeReach(enemy.move, enemy.column, enemy.row, ReachMove, enemy.side);
    EnemyChoice asked = ChooseEnemyAction(enemy);
    FindEnemyTarget();
    EXPECT_EQ(asked.targetColumn, Map.targetColumn) << position.name;
    if (asked.targetColumn == -1) continue;
    EXPECT_EQ(asked.targetRow, Map.targetRow) << position.name;
    EXPECT_EQ(asked.foeColumn, Map.foeColumn) << position.name;
    EXPECT_EQ(asked.foeRow, Map.foeRow) << position.name;
  }
}

// The score is its table: each term's value, with the forecast's odds,
// weighed as the table says.
TEST_F(OpponentTest, TheScoreIsTheTableOfTermsAndWeights) {
  Session s;
  s.StartInPlayerPhase();
  const Unit& enemy = Enemy(1);
  StrikeForecast forecast = ForecastStrike(enemy, Soldier(4));
  ASSERT_EQ(forecast.criticalPercent, 20);
  ASSERT_EQ(forecast.missPercent, 8);
  struct Case {
    const char* name;
    int hp;
    SoldierSet threatening;
    ScoreTerms terms;
  };
  // Enemy 1 on soldier 4, a mage of 35 HP and DEF 3: a hit 7, a critical 10.
  const Case cases[] = {
      {"unhurt: 72 % of 7 and 20 % of 10", 35, 0, {0, 72 * 7 + 20 * 10, 0, 0}},
      {"at 8 HP: the critical capped at 8", 8, 0, {0, 72 * 7 + 20 * 8, 27, 0}},
      {"at 7 HP: a sure kill, capped", 7, 0, {1, 72 * 7 + 20 * 7, 28, 0}},
      {"two could answer", 35, SoldierBit(0) | SoldierBit(1), {0, 704, 0, 2}},
      {"one it fells does not answer", 7, SoldierBit(3) | SoldierBit(1), {1, 644, 28, 1}},
  };
  for (const Case& c : cases) {
    ScoreTerms terms = StrikeTerms(enemy, 3, c.hp, c.threatening);
    EXPECT_EQ(terms, c.terms) << c.name;
    int sum = 0;
    for (std::size_t i = 0; i < ScoreTermCount; ++i) sum += ScoreWeights[i].weight * terms[i];
    EXPECT_EQ(Score(terms), sum) << c.name;
  }
  // The order the terms decide in: a kill over any damage, and damage over
  // wounds but where strikes are near alike.
  EXPECT_GT(ScoreWeights[0].weight, 72 * 20 + 20 * 30);
  EXPECT_LT(ScoreWeights[2].weight * 55, 72);
  EXPECT_LT(ScoreWeights[3].weight, 0);
}

// An enemy with nobody in reach walks the reach's own route, strikes
// nobody, and hands the turn on; the last one ends the phase.
TEST_F(OpponentTest, AnAdvanceWalksTheReachRouteAndHandsOn) {
  Session s;
  s.StartInPlayerPhase();
  KeepOnly({0}, {0, 1});
  PutOnSquare(Soldier(1), 10, 10);
  PutOnSquare(Enemy(1), 20, 10);
  PutOnSquare(Enemy(2), 20, 20);
  OpponentInPlay = OpponentTactician;
  SelectedEnemy = &Enemy(1);
  ComputeReach(Enemy(1).move, 20, 10, ReachMove, SideEnemy);
  RouteString route = MoveRouteAt(15, 10);
  ASSERT_EQ(route, "44444");
  SceneId = SceneEnemyDecide;
  s.Run(1, {});
  ASSERT_EQ(SceneId, SceneEnemyWalk);
  EXPECT_EQ(SelectedSoldier, nullptr);
  EXPECT_EQ(WalkLength, 5);
  EXPECT_EQ(s.RunUntilSceneLeaves(SceneEnemyWalk), 15);
  EXPECT_EQ(Enemy(1).column, 15);
  EXPECT_EQ(CellAt(15, 10).occupant, SideEnemy);
  EXPECT_EQ(CellAt(20, 10).occupant, -1);
  EXPECT_FALSE(Enemy(1).ready);
  EXPECT_EQ(Soldier(1).hp, Soldier(1).hpMax);
  // The next enemy is focused at once, its reach searched.
  EXPECT_EQ(SceneId, SceneEnemyFocus);
  EXPECT_EQ(SelectedEnemy, &Enemy(2));
  EXPECT_TRUE(CellAt(20, 15).inMoveReach);
  // It advances too, the last to act: the phase ends, the enemies ready.
  s.RunUntilSceneLeaves(SceneEnemyFocus);
  s.RunUntilSceneLeaves(SceneEnemyDecide);
  s.RunUntilSceneLeaves(SceneEnemyWalk);
  EXPECT_EQ(SceneId, ScenePlayerBanner);
  EXPECT_TRUE(Enemy(1).ready && Enemy(2).ready);
  EXPECT_EQ(Soldier(1).hp, Soldier(1).hpMax);
}

// The first seed whose strikes roll count plain hits in a row.
unsigned SeedForHits(int count) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    std::srand(seed);
    int hits = 0;
    while (hits < count && std::rand() % StrikeRollSides >= CriticalRolls &&
           std::rand() % StrikeRollSides >= MissRolls) {
      ++hits;
    }
    if (hits == count) return seed;
  }
  return 0;
}

// Played out, Pack's plan fells the wounded soldier that Tactician's
// enemies, each on its own, leave standing.
TEST_F(OpponentTest, PackFinishesTheWoundedSoldierTacticianLeaves) {
  const Position& position = Positions[7];
  for (Opponent opponent : {OpponentTactician, OpponentPack}) {
    Session s;
    s.StartInPlayerPhase(SeedForHits(2));
    SetUpField(position);
    OpponentInPlay = opponent;
    SelectedEnemy = &Enemy(1);
    ComputeReach(Enemy(1).move, Enemy(1).column, Enemy(1).row, ReachMove, SideEnemy);
    SceneId = SceneEnemyDecide;
    s.RunUntilSceneLeaves(SceneEnemyDecide);
    for (int limit = 0; SceneId != ScenePlayerBanner && limit < 1000; ++limit) s.Run(1, {});
    ASSERT_EQ(SceneId, ScenePlayerBanner) << OpponentWord(opponent);
    if (opponent == OpponentPack) {
      EXPECT_FALSE(Soldier(2).alive) << "struck by both";
      EXPECT_EQ(Soldier(4).hp, Soldier(4).hpMax);
    } else {
      EXPECT_EQ(Soldier(2).hp, 10 - 6) << "struck by enemy 2 alone";
      EXPECT_EQ(Soldier(4).hp, Soldier(4).hpMax - 7);
    }
  }
}

}  // namespace
