// SPDX-License-Identifier: GPL-3.0-or-later
// The danger zone: the squares the enemies could strike next, against an
// oracle written here from the enemies' rule, on three positions of a real
// battle, with the reach a scene shows left as it was; and borne out by
// every opponent's strikes through whole battles.
#include "turn/danger_zone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/reach.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "shell/key_script.h"
#include "shell/opponent_choice.h"
#include "shell/recording_file.h"
#include "tests/files.h"
#include "testsupport/session.h"
#include "tools/replay/replay.h"
#include "turn/player_phase.h"
#include "turn/strike.h"

namespace {

using Square = std::pair<int, int>;

// The movement rule by the book: a depth-first walk, up, right, down, left,
// never straight back; a square keeps the last route not longer than the
// one it holds (an empty one is none); an enemy passes its own side and
// stops at the other; the start square's cost is never paid.
struct Oracle {
  int side;
  std::vector<std::vector<std::string>> routes;
  std::set<Square> reached;

  void Walk(int column, int row, int points, int from, const std::string& route) {
    if (column < 0 || row < 0 || column >= Map.width || row >= Map.height) return;
    std::string& stored = routes[column][row];
    if (!stored.empty() && route.size() > stored.size()) return;
    int cost = std::max(1, CellAt(column, row).cost);
    if (cost > points) return;
    int occupant = CellAt(column, row).occupant;
    if (occupant == -1) {
      reached.insert({column, row});
      stored = route;
    } else if (occupant != side) {
      return;
    }
    Around(column, row, points - cost, from, route);
  }
  void Around(int column, int row, int points, int from, const std::string& route) {
    const int steps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int back[5] = {0, 3, 4, 1, 2};
    for (int direction = 1; direction <= 4; ++direction) {
      if (direction == back[from]) continue;
      Walk(column + steps[direction - 1][0], row + steps[direction - 1][1], points, direction,
           route + char('0' + direction));
    }
  }
};

std::set<Square> OracleDanger() {
  std::set<Square> danger;
  for (const Unit& enemy : EnemyRoster) {
    if (!enemy.alive) continue;
    Oracle oracle{enemy.side,
                  std::vector<std::vector<std::string>>(
                      static_cast<std::size_t>(Map.width),
                      std::vector<std::string>(static_cast<std::size_t>(Map.height))),
                  {{enemy.column, enemy.row}}};
    oracle.Around(enemy.column, enemy.row, enemy.move, 0, "");
    for (const auto& [column, row] : oracle.reached) {
      for (const Square& near :
           {Square{column, row}, Square{column, row - 1}, Square{column + 1, row},
            Square{column, row + 1}, Square{column - 1, row}}) {
        if (OnMap(near.first, near.second)) danger.insert(near);
      }
    }
  }
  return danger;
}

std::set<Square> AsSquares(const std::vector<std::uint8_t>& danger) {
  std::set<Square> squares;
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      if (danger[ReachIndex(column, row)] != 0) squares.insert({column, row});
    }
  }
  return squares;
}

// Every cell's reach marks and routes, as the scene left them.
std::string Marks() {
  std::string marks;
  for (const auto& cells : Map.columns) {
    for (const MapCell& cell : cells) {
      marks += std::to_string(cell.inMoveReach) + cell.moveRoute + "/" +
               std::to_string(cell.inAttackReach) + cell.attackRoute + ";";
    }
  }
  return marks;
}

TEST(DangerZone, IsWhatTheEnemiesCouldStrikeOnThreePositionsOfARealBattle) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  std::ifstream script(Scripts / "battle_win.keys");
  KeyScriptReader reader;
  reader.in = &script;
  RecordReset();
  RecordSetLogging(false);
  ASSERT_TRUE(StartGame(1u));
  int positions = 0;
  Scene last = SceneId;
  bool running = true;
  while (running && positions < 3) {
    TopUpRecordKeys(reader);
    running = RunFrame();
    // Each player phase as it begins, the marks of the last enemy searched
    // still in the cells; the third is checked in the middle of a move,
    // blue reach up.
    bool phaseBegins = last != ScenePlayerSelect && SceneId == ScenePlayerSelect &&
                       (last == SceneTitle || last == ScenePlayerBanner);
    bool moving = positions == 2 && SceneId == SceneMoveTarget;
    last = SceneId;
    if (!(positions < 2 ? phaseBegins : moving)) continue;
    ++positions;
    std::string before = Marks();
    std::vector<std::uint8_t> danger;
    ComputeDangerZone(danger);
    EXPECT_EQ(Marks(), before) << "the scene's reach was touched";
    std::set<Square> wanted = OracleDanger();
    EXPECT_EQ(AsSquares(danger), wanted) << "position " << positions;
    EXPECT_GT(wanted.size(), 20u);
  }
  EndGame();
  std::filesystem::current_path(previous);
  EXPECT_EQ(positions, 3);
}

// It follows every move: a soldier walking next to an enemy blocks the
// squares beyond it, and a fallen enemy threatens nothing.
TEST(DangerZone, FollowsEveryMove) {
  Session s;
  s.StartInPlayerPhase();
  KeepOnly({0}, {0});
  PutOnSquare(EnemyRoster[0], 10, 10);
  PutOnSquare(PlayerRoster[0], 2, 2);
  std::vector<std::uint8_t> danger;
  ComputeDangerZone(danger);
  EXPECT_EQ(AsSquares(danger), OracleDanger());
  EXPECT_TRUE(danger[ReachIndex(10, 10 - EnemyRoster[0].move - 1)]);
  // A soldier right above the enemy: the way up goes around it.
  PutOnSquare(PlayerRoster[0], 10, 9);
  ComputeDangerZone(danger);
  EXPECT_EQ(AsSquares(danger), OracleDanger());
  TakeOffField(EnemyRoster[0]);
  ComputeDangerZone(danger);
  EXPECT_TRUE(AsSquares(danger).empty());
}

// Whoever the enemies play as, they choose among the same reachable squares
// and strike only beside them, and one that only advances strikes nobody:
// every strike of a phase lands on a soldier standing in the zone shown as
// the turn ended, until a soldier's fall opens a way the zone did not have.
TEST(DangerZone, HoldsForEveryOpponentThroughWholeBattles) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KELVARAN_DATA_DIR);
  for (const char* name : {"battle_win.keys", "battle_tactician.kvr", "battle_pack.kvr"}) {
    RecordingToPlay script;
    std::string error;
    ASSERT_TRUE(OpenRecording((Scripts / name).string(), "", false, script, error)) << error;
    UseOpponentOfRecording(script.header.opponent, name);
    KeyScriptReader reader;
    reader.in = &script.stream;
    reader.dropCutLine = script.header.present;
    RecordReset();
    RecordSetLogging(false);
    ASSERT_TRUE(StartGame(1u));
    std::vector<std::uint8_t> danger;
    int strikes = 0;
    bool fallen = false;
    bool running = true;
    while (running) {
      Scene before = SceneId;
      TopUpRecordKeys(reader);
      running = RunFrame();
      if (before == SceneSystemMenu && SceneId == SceneEnemyBanner) {
        ComputeDangerZone(danger);
        fallen = false;
      }
      if (before == SceneEnemyWalk && SceneId == SceneEnemyStrike && !fallen) {
        ++strikes;
        EXPECT_TRUE(danger[ReachIndex(SelectedSoldier->column, SelectedSoldier->row)])
            << name << ": soldier " << SelectedSoldier - PlayerRoster + 1 << " struck on ("
            << SelectedSoldier->column << ", " << SelectedSoldier->row << ")";
      }
      if (before == SceneEnemyStrike && StrikeOutcome.fell) fallen = true;
    }
    EndGame();
    UseDesignedOpponent();
    EXPECT_GT(strikes, 20) << name;
  }
  std::filesystem::current_path(previous);
}

}  // namespace
