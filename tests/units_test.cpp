// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "map/battle_map.h"
#include "platform/kit_record.h"
#include "shell/assets.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/loaded_field.h"
#include "units/unit.h"
#include "units/unit_draw.h"

namespace {

using Lines = std::vector<std::string>;

// Holds one row of a roster table. hp is both the starting and the maximum hit points.
struct ExpectedUnit {
  const char* name;
  int hp;
  int atk;
  int def;
  int move;
  int range;
  int strikeKind;
  int column;
  int row;
  const char* mapSheet;
  const char* panelSheet;
};

// These names are compared byte for byte with EXPECT_STREQ.
constexpr const char* Swordsman = "剣士";
constexpr const char* Mage = "魔法使い";
constexpr const char* Mercenary = "傭兵";
constexpr const char* Sorcerer = "魔術師";
constexpr const char* VeteranMercenary = "強化傭兵";
constexpr const char* VeteranSorcerer = "強化魔術師";

// Rows are in roster order, so row i must match PlayerRoster[i].
const ExpectedUnit ExpectedPlayers[PlayerCount] = {
    {Swordsman, 55, 19, 6, 5, 1, 0, 9, 8, "image/$Actor19.png", "image/$Actor19_1.png"},
    {Swordsman, 50, 20, 5, 5, 1, 0, 8, 9, "image/$Actor19.png", "image/$Actor19_1.png"},
    {Swordsman, 50, 20, 5, 5, 1, 0, 7, 10, "image/$Actor19.png", "image/$Actor19_1.png"},
    {Mage, 35, 18, 3, 4, 2, 1, 10, 9, "image/$Actor37.png", "image/$Actor37_1.png"},
    {Mage, 45, 17, 4, 4, 2, 1, 9, 10, "image/$Actor37.png", "image/$Actor37_1.png"},
    {Mage, 45, 17, 3, 4, 2, 1, 8, 11, "image/$Actor37.png", "image/$Actor37_1.png"},
    {Swordsman, 50, 20, 5, 5, 1, 0, 8, 20, "image/$Actor19.png", "image/$Actor19_1.png"},
    {Swordsman, 50, 20, 5, 5, 1, 0, 8, 22, "image/$Actor19.png", "image/$Actor19_1.png"},
    {Mage, 45, 17, 3, 4, 2, 1, 9, 21, "image/$Actor37.png", "image/$Actor37_1.png"},
};

// Rows are in roster order, so row i must match EnemyRoster[i].
const ExpectedUnit ExpectedEnemies[EnemyCount] = {
    {Mercenary, 45, 10, 9, 5, 1, 0, 16, 12, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Mercenary, 45, 11, 9, 5, 1, 0, 15, 11, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Mercenary, 45, 11, 9, 5, 1, 0, 17, 11, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Sorcerer, 42, 13, 9, 4, 1, 1, 17, 13, "image/$Actor83.png", "image/$Actor83_1.png"},
    {Sorcerer, 42, 13, 9, 4, 1, 1, 15, 13, "image/$Actor83.png", "image/$Actor83_1.png"},
    {Mercenary, 45, 10, 9, 5, 1, 0, 16, 22, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Mercenary, 45, 11, 9, 5, 1, 0, 15, 21, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Mercenary, 45, 11, 9, 5, 1, 0, 17, 21, "image/$Actor38.png", "image/$Actor38_1.png"},
    {Sorcerer, 42, 13, 9, 4, 1, 1, 17, 23, "image/$Actor83.png", "image/$Actor83_1.png"},
    {Sorcerer, 42, 13, 9, 4, 1, 1, 15, 23, "image/$Actor83.png", "image/$Actor83_1.png"},
    {VeteranMercenary, 65, 15, 11, 5, 1, 0, 19, 17, "image/$Actor7.png", "image/$Actor7_1.png"},
    {VeteranSorcerer, 50, 13, 9, 6, 1, 1, 20, 16, "image/$Actor6.png", "image/$Actor6_1.png"},
    {VeteranSorcerer, 50, 14, 9, 6, 1, 1, 20, 18, "image/$Actor6.png", "image/$Actor6_1.png"},
};

void ExpectFreshUnit(const Unit& unit, const ExpectedUnit& e, int side, const std::string& who) {
  // A freshly loaded unit is at full hp, alive and ready, standing at phase 1.0 and stepping up by
  // 1/16.
  SCOPED_TRACE(who);
  EXPECT_STREQ(unit.name, e.name);
  EXPECT_EQ(unit.hp, e.hp);
  EXPECT_EQ(unit.hpMax, e.hp);
  EXPECT_EQ(unit.atk, e.atk);
  EXPECT_EQ(unit.def, e.def);
  EXPECT_EQ(unit.move, e.move);
  EXPECT_EQ(unit.range, e.range);
  EXPECT_EQ(unit.strikeKind, e.strikeKind);
  EXPECT_EQ(unit.side, side);
  EXPECT_EQ(unit.column, e.column);
  EXPECT_EQ(unit.row, e.row);
  EXPECT_EQ(unit.alive, 1);
  EXPECT_EQ(unit.ready, 1);
  EXPECT_EQ(unit.animPhase, 1.0);
  EXPECT_EQ(unit.animStep, 1.0 / 16.0);
}

void ExpectRostersFresh() {
  for (int i = 0; i < PlayerCount; ++i) {
    ExpectFreshUnit(PlayerRoster[i], ExpectedPlayers[i], SidePlayer,
                    "player " + std::to_string(i + 1));
  }
  for (int i = 0; i < EnemyCount; ++i) {
    ExpectFreshUnit(EnemyRoster[i], ExpectedEnemies[i], SideEnemy,
                    "enemy " + std::to_string(i + 1));
  }
}

std::string SheetLoad(const char* path) {
  // The first number matches the twelve cells per sheet that AppendUnitReleases deletes.
  return std::string("KitLoadImageSheet ") + path + " 12 3 4 32 32";
}

Lines ExpectedRosterLoads() {
  // The players' two sheets each come first, then one gauge sheet, the player frame and the arrow.
  // After that come the enemies' two sheets each, a second gauge sheet for the enemies, and the
  // enemy frame: 49 lines in all.
  Lines lines;
  for (const ExpectedUnit& e : ExpectedPlayers) {
    lines.push_back(SheetLoad(e.mapSheet));
    lines.push_back(SheetLoad(e.panelSheet));
  }
  lines.push_back("KitLoadImageSheet image/gauge.png 4 1 4 78 16");
  lines.push_back("KitLoadImage image/p_frame.png");
  lines.push_back("KitLoadImage image/arrow.png");
  for (const ExpectedUnit& e : ExpectedEnemies) {
    lines.push_back(SheetLoad(e.mapSheet));
    lines.push_back(SheetLoad(e.panelSheet));
  }
  lines.push_back("KitLoadImageSheet image/gauge.png 4 1 4 78 16");
  lines.push_back("KitLoadImage image/e_frame.png");
  return lines;
}

void AppendUnitReleases(Lines& lines, const ExpectedUnit& e) {
  // Cells are deleted interleaved by index: map #0, panel #0, map #1, and so on.
  for (int i = 0; i < 12; ++i) {
    lines.push_back(std::string("KitDeleteImage ") + e.mapSheet + "#" + std::to_string(i));
    lines.push_back(std::string("KitDeleteImage ") + e.panelSheet + "#" + std::to_string(i));
  }
}

void AppendGaugeReleases(Lines& lines) {
  for (int i = 0; i < 4; ++i)
    lines.push_back("KitDeleteImage image/gauge.png#" + std::to_string(i));
}

Lines ExpectedRosterReleases() {
  // Players are released before enemies, each roster followed by its own gauge cells: 9 * 24 + 4 +
  // 13 * 24 + 4 = 536 lines.
  Lines lines;
  for (const ExpectedUnit& e : ExpectedPlayers) AppendUnitReleases(lines, e);
  AppendGaugeReleases(lines);
  for (const ExpectedUnit& e : ExpectedEnemies) AppendUnitReleases(lines, e);
  AppendGaugeReleases(lines);
  return lines;
}

// The part of lines that starts at the first line equal to first, block.size() long.
Lines BlockFrom(const Lines& lines, const std::string& first, std::size_t size) {
  // Returns empty when first is absent. When fewer lines remain, it is cut short so that the
  // comparison fails instead of reading past the end.
  auto start = std::find(lines.begin(), lines.end(), first);
  if (start == lines.end()) return {};
  std::size_t left = static_cast<std::size_t>(lines.end() - start);
  return Lines(start, start + static_cast<std::ptrdiff_t>(std::min(size, left)));
}

TEST(RosterStart, RecordsMatchTheTablesInOrder) {
  LoadedField field;
  ExpectRostersFresh();
  EXPECT_EQ(PlayerRoster[0].hp, 55);
  EXPECT_EQ(PlayerRoster[0].hpMax, 55);
}

TEST(RosterStart, OnlyTheTwentyTwoRosterSquaresAreOccupied) {
  LoadedField field;
  std::set<std::pair<int, int>> players;
  std::set<std::pair<int, int>> enemies;
  for (const ExpectedUnit& e : ExpectedPlayers) players.insert({e.column, e.row});
  for (const ExpectedUnit& e : ExpectedEnemies) enemies.insert({e.column, e.row});
  ASSERT_EQ(players.size() + enemies.size(), 22u);
  int occupied = 0;
  // Occupant 0 marks a player, 1 an enemy and -1 an empty square. The 22 distinct squares mean
  // that no two units share a square at the start.
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      int expected = players.count({column, row}) ? 0 : (enemies.count({column, row}) ? 1 : -1);
      EXPECT_EQ(CellAt(column, row).occupant, expected) << column << ", " << row;
      occupied += CellAt(column, row).occupant != -1 ? 1 : 0;
    }
  }
  EXPECT_EQ(occupied, 22);
}

TEST(RosterStart, EveryUnitHoldsItsOwnCopyOfItsSheets) {
  LoadedField field;
  std::set<int> handles;
  auto collect = [&](const Unit& unit) {
    for (int i = 0; i < 12; ++i) {
      EXPECT_GE(unit.mapCells[i], 0);
      EXPECT_GE(unit.panelCells[i], 0);
      handles.insert(unit.mapCells[i]);
      handles.insert(unit.panelCells[i]);
    }
  };
  for (const Unit& soldier : PlayerRoster) collect(soldier);
  for (const Unit& enemy : EnemyRoster) collect(enemy);
  // 22 units times 24 cells, all distinct, so even units drawn from the same sheet hold separate
  // handles.
  EXPECT_EQ(handles.size(), (9u + 13u) * 24);
}

TEST(RosterStart, ReloadingResetsEveryRecord) {
  LoadedField field;
  Unit& soldier = PlayerRoster[0];
  soldier.hp = 3;
  soldier.alive = 0;
  soldier.ready = 0;
  soldier.animPhase = 2.5;
  soldier.animStep = 0.0;
  soldier.column = 2;
  soldier.name = "other";
  EnemyRoster[12].alive = 0;
  EnemyRoster[12].hpMax = 99;
  ArrowTimer = 17;
  std::string problem;
  // A full read and load of the map and both rosters again must undo every change above and reset
  // the arrow timer.
  ASSERT_TRUE(ReadBattleMap(problem) && LoadBattleMap(problem) && LoadPlayerRoster(problem) &&
              LoadEnemyRoster(problem))
      << problem;
  ExpectRostersFresh();
  EXPECT_EQ(ArrowTimer, 0);
}

TEST(RosterStart, StartUpLoadsEachUnitsSheetsThenGaugeAndFrames) {
  GameDir dir;
  // "1 -" runs the whole game from start-up to shut-down. The roster loads must be one unbroken
  // block between the map picture and the menu picture.
  Trace trace = RunTrace("1 -");
  Lines expected = ExpectedRosterLoads();
  ASSERT_EQ(expected.size(), 9u * 2 + 3 + 13u * 2 + 2);
  EXPECT_EQ(BlockFrom(trace.startUp, expected.front(), expected.size()), expected);
  // After the map, before the menu pictures.
  auto at = [&](const std::string& line) {
    return std::find(trace.startUp.begin(), trace.startUp.end(), line) - trace.startUp.begin();
  };
  EXPECT_LT(at("KitLoadImage image/map02.png"), at(expected.front()));
  EXPECT_LT(at(expected.back()), at("KitLoadImage image/menu.png"));
}

TEST(RosterRelease, ShutDownReleasesCellPairsThenGaugesPlayersFirst) {
  GameDir dir;
  Trace trace = RunTrace("1 -");
  Lines expected = ExpectedRosterReleases();
  ASSERT_EQ(expected.size(), 9u * 24 + 4 + 13u * 24 + 4);
  // The roster releases begin on the line right after the red filter's release.
  auto start = std::find(trace.shutDown.begin(), trace.shutDown.end(),
                         "KitDeleteImage image/red_filter.png");
  ASSERT_NE(start, trace.shutDown.end());
  EXPECT_EQ(BlockFrom(trace.shutDown, *(start + 1), expected.size()), expected);
  EXPECT_EQ(*(start + 1), expected.front());
}

TEST(RosterRelease, FramesAndArrowAreLeftToTheKit) {
  LoadedField field;
  // Map picture and its two filters, two frames and the arrow.
  int keptByOthers = 6;
  // Before release, 6 images kept by others are live plus every roster cell. Afterwards only those
  // 6 remain, and no frame or arrow release is logged.
  EXPECT_EQ(RecordLiveImages(), keptByOthers + 9 * 24 + 4 + 13 * 24 + 4);
  ReleasePlayerImages();
  ReleaseEnemyImages();
  EXPECT_EQ(RecordLiveImages(), keptByOthers);
  EXPECT_EQ(Only(RecordTakeLog(), {"KitDeleteImage image/p_frame", "KitDeleteImage image/e_frame",
                                   "KitDeleteImage image/arrow", "KitDeleteImage released:"}),
            Lines{});
}

TEST(UnitInit, LoadsBothSheetsAndMarksTheSquare) {
  LoadedField field;
  Unit unit;
  // Exactly two sheet loads are logged, in the order given, and the square is marked with the
  // unit's side.
  InitUnit(unit, "test", 30, 7, 2, 3, 1, StrikeMagic, SideEnemy, 0, 0, "image/$Actor6.png",
           "image/$Actor7_1.png", Map);
  EXPECT_EQ(RecordTakeLog(),
            (Lines{SheetLoad("image/$Actor6.png"), SheetLoad("image/$Actor7_1.png")}));
  EXPECT_EQ(CellAt(0, 0).occupant, SideEnemy);
  EXPECT_EQ(unit.hp, 30);
  EXPECT_EQ(unit.hpMax, 30);
  EXPECT_EQ(unit.strikeKind, StrikeMagic);
  EXPECT_EQ(unit.ready, 1);
  EXPECT_EQ(unit.alive, 1);
}

TEST(UnitInit, SquareOutsideTheGridIsNeverWritten) {
  LoadedField field;
  Unit unit;
  for (auto [column, row] :
       {std::pair{25, 0}, std::pair{0, 24}, std::pair{-1, 3}, std::pair{3, -1}}) {
    // Off-grid positions are stored in the unit, but no square is marked, so the count of occupied
    // squares stays at the roster's 22.
    InitUnit(unit, "test", 30, 7, 2, 3, 1, StrikeWeapon, SidePlayer, column, row,
             "image/$Actor19.png", "image/$Actor19_1.png", Map);
    EXPECT_EQ(unit.column, column);
    EXPECT_EQ(unit.row, row);
  }
  int occupied = 0;
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) occupied += CellAt(column, row).occupant != -1;
  }
  EXPECT_EQ(occupied, 22);
}

TEST(UnitLookUp, FindsAliveUnitsOnTheirSquares) {
  LoadedField field;
  // Each look-up finds only alive units of its own roster on the exact square, and returns nullptr
  // otherwise, including for off-grid squares.
  EXPECT_EQ(PlayerAt(9, 8), &PlayerRoster[0]);
  EXPECT_EQ(PlayerAt(9, 21), &PlayerRoster[8]);
  EXPECT_EQ(EnemyAt(16, 12), &EnemyRoster[0]);
  EXPECT_EQ(EnemyAt(20, 18), &EnemyRoster[12]);
  // Each side's look-up sees only its own roster.
  EXPECT_EQ(PlayerAt(16, 12), nullptr);
  EXPECT_EQ(EnemyAt(9, 8), nullptr);
  EXPECT_EQ(PlayerAt(0, 0), nullptr);
  EXPECT_EQ(EnemyAt(-1, -1), nullptr);
}

TEST(UnitLookUp, SkipsFallenUnits) {
  LoadedField field;
  EnemyRoster[0].alive = 0;
  PlayerRoster[3].alive = 0;
  // A fallen unit keeps its square but is no longer found there.
  EXPECT_EQ(EnemyRoster[0].column, 16);
  EXPECT_EQ(EnemyRoster[0].row, 12);
  EXPECT_EQ(EnemyAt(16, 12), nullptr);
  EXPECT_EQ(PlayerAt(10, 9), nullptr);
}

TEST(UnitLookUp, FirstInRosterOrderWhenTwoShareASquare) {
  LoadedField field;
  PlayerRoster[4].column = 9;
  PlayerRoster[4].row = 8;
  // When two soldiers share a square, the earlier one in the roster wins until it falls.
  EXPECT_EQ(PlayerAt(9, 8), &PlayerRoster[0]);
  PlayerRoster[0].alive = 0;
  EXPECT_EQ(PlayerAt(9, 8), &PlayerRoster[4]);
}

TEST(UnitLookUp, FirstReadyEnemy) {
  LoadedField field;
  // FirstReadyEnemy needs a unit to be both alive and ready, and scans in roster order.
  EXPECT_EQ(FirstReadyEnemy(), &EnemyRoster[0]);
  EnemyRoster[0].alive = 0;
  EnemyRoster[1].alive = 0;
  EXPECT_EQ(FirstReadyEnemy(), &EnemyRoster[2]);
  EnemyRoster[2].ready = 0;
  EnemyRoster[3].ready = 0;
  EXPECT_EQ(FirstReadyEnemy(), &EnemyRoster[4]);
  // A fallen enemy still marked ready does not count.
  for (Unit& enemy : EnemyRoster) {
    // Only alive enemies are ended, so the fallen enemy 0 stays ready = 1, which the result must
    // ignore.
    if (enemy.alive) EndUnitAction(enemy);
  }
  EXPECT_EQ(EnemyRoster[0].ready, 1);
  EXPECT_EQ(FirstReadyEnemy(), nullptr);
}

TEST(UnitAction, EndingStandsTheUnitStillAndSpent) {
  LoadedField field;
  Unit& soldier = PlayerRoster[2];
  soldier.animPhase = 2.25;
  soldier.animStep = -1.0 / 16.0;
  // Ending an action resets the phase to 1.0, zeroes the step and clears ready, while alive and hp
  // are left as they were.
  EndUnitAction(soldier);
  EXPECT_EQ(soldier.animPhase, 1.0);
  EXPECT_EQ(soldier.animStep, 0.0);
  EXPECT_EQ(soldier.ready, 0);
  EXPECT_EQ(soldier.alive, 1);
  EXPECT_EQ(soldier.hp, 50);
}

// Loads the map, then both rosters as a start-up does; what refused them.
std::string RosterRefusal() {
  // The log is emptied after the map loads, so that LoadedAndMarked counts only what the rosters
  // did. Returns "" when both rosters load.
  RecordReset();
  std::string problem;
  EXPECT_TRUE(ReadBattleMap(problem) && LoadBattleMap(problem)) << problem;
  RecordTakeLog();
  if (LoadPlayerRoster(problem) && LoadEnemyRoster(problem)) return "";
  return problem;
}

// What had been loaded and marked by the time a roster was refused.
std::string LoadedAndMarked() {
  int sheets = 0;
  // The prefix also matches KitLoadImageSheet lines, so sheets and single pictures are counted
  // together.
  for (const std::string& line : RecordTakeLog()) {
    sheets += line.rfind("KitLoadImage", 0) == 0 ? 1 : 0;
  }
  int marked = 0;
  for (const std::vector<MapCell>& column : Map.columns) {
    for (const MapCell& cell : column) marked += cell.occupant != -1 ? 1 : 0;
  }
  return "pictures loaded " + std::to_string(sheets) + ", squares marked " + std::to_string(marked);
}

TEST(RosterRefusal, SquareOutsideTheMapIsRefusedBeforeAnythingIsLoaded) {
  struct Case {
    int width;
    int height;
    std::string problem;
  };
  // The message names the first unit off the map in roster order: player 7 at row 20 in a 15-row
  // map, enemy 12 at column 20 in a 20-column map, and enemy 9 at row 23 in a 23-row map. In each
  // case nothing is loaded or marked.
  const Case cases[] = {
      {20, 15, "txt/map02.txt: 剣士 (player 7) stands at (8, 20), outside the 20 x 15 map"},
      // Enemies are checked before any soldier is placed.
      {20, 24, "txt/map02.txt: 強化魔術師 (enemy 12) stands at (20, 16), outside the 20 x 24 map"},
      // The last row of the map missing.
      {21, 23, "txt/map02.txt: 魔術師 (enemy 9) stands at (17, 23), outside the 21 x 23 map"},
  };
  for (const Case& c : cases) {
    GameDir dir(OpenFieldMapText(c.width, c.height));
    EXPECT_EQ(RosterRefusal(), c.problem);
    EXPECT_EQ(LoadedAndMarked(), "pictures loaded 0, squares marked 0") << c.problem;
  }
}

// The game does not start, nor does its kit: no window opens, and the
// refusal is left for the entry to say with status 1.
TEST(RosterRefusal, WholeGameEndsBeforeTheKitStarts) {
  GameDir dir(OpenFieldMapText(20, 15));
  // With the refusal, no frames run and neither start-up nor shut-down logs anything. LoadRefusal
  // keeps the message.
  Trace trace = RunTrace("5 -");
  EXPECT_TRUE(trace.frames.empty());
  EXPECT_EQ(trace.startUp, Lines{});
  EXPECT_EQ(trace.shutDown, Lines{});
  EXPECT_EQ(LoadRefusal,
            "txt/map02.txt: 剣士 (player 7) stands at (8, 20), outside the 20 x 15 map");
}

TEST(RosterStart, SmallestMapHoldingBothRostersIsAccepted) {
  // The largest column used is 20 and the largest row 23, so 21 x 24 is the smallest map that fits
  // every unit.
  LoadedField field(OpenFieldMapText(21, 24));
  ExpectRostersFresh();
  EXPECT_EQ(CellAt(20, 18).occupant, SideEnemy);
  EXPECT_EQ(CellAt(8, 22).occupant, SidePlayer);
}

}  // namespace
