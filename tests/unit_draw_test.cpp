// SPDX-License-Identifier: GPL-3.0-or-later
#include "units/unit_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/pictures.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "platform/kit_record.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/loaded_field.h"
#include "units/unit.h"

namespace {

using Lines = std::vector<std::string>;
// (cell, ticks in a row showing it)
using Runs = std::vector<std::pair<int, int>>;

// The size of one animation step, 0.0625. Rising from 1.0, the phase reaches 2.0 after 16 ticks,
// so a sprite cell holds for 16 steps.
constexpr double Step = 1.0 / 16.0;

// The loaded field with white text and the view and cursor at the top
// left, the log emptied again.
struct DrawnField : LoadedField {
  // The text colour is white, and the view and cursor are at (0, 0). The trailing RecordTakeLog
  // throws away whatever loading logged, so each test's log holds only its own draws.
  DrawnField() {
    TextColour = KitColour(255, 255, 255);
    Map.viewColumn = 0;
    Map.viewRow = 0;
    Cursor.column = 0;
    Cursor.row = 0;
    RecordTakeLog();
  }
};

// The sprite cell is the integer part of the phase. For example, 2.5 is drawn as "#2" and 0.25 as
// "#0".
int Cell(const Unit& unit) { return static_cast<int>(unit.animPhase); }

void AddToRuns(Runs& runs, int cell) {
  // This is run-length encoding. Cells 1, 1, 2 become {{1, 2}, {2, 1}}.
  if (!runs.empty() && runs.back().first == cell) {
    ++runs.back().second;
  } else {
    runs.push_back({cell, 1});
  }
}

// The cells a unit shows over the next ticks of its roster.
Runs TickRuns(const Unit& unit, void (*tick)(), int ticks) {
  Runs runs;
  for (int i = 0; i < ticks; ++i) {
    // The unit is ticked before it is sampled, so the first entry reflects the state after one
    // tick.
    tick();
    AddToRuns(runs, Cell(unit));
  }
  return runs;
}

void SelectCursor(int column, int row) {
  // This only moves the cursor. Nothing is drawn or logged.
  Cursor.column = column;
  Cursor.row = row;
}

// The eight panel draws for a unit with the white text colour.
Lines PanelLines(int left, int top, const std::string& frame, const std::string& name, int width,
                 int hp, int hpMax, int atk, int def, const std::string& portrait) {
  // The offsets from (left, top) follow the order DrawStatusPanel logs: frame, name, gauge back,
  // gauge part of the given width, HP, ATK, DEF, portrait.
  auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  return {"KitDrawImage " + at(left + 10, top) + " " + frame,
          "KitDrawTextF " + at(left + 40, top + 10) + " \"" + name + "\" 255,255,255",
          "KitDrawImage " + at(left + 90, top + 42) + " image/gauge.png#0",
          "KitDrawImagePart " + at(left + 90, top + 42) + " 0 0 " + std::to_string(width) +
              " 16 image/gauge.png#1",
          "KitDrawTextF " + at(left + 60, top + 35) + " \"HP " + std::to_string(hp) + "/" +
              std::to_string(hpMax) + "\" 255,255,255",
          "KitDrawTextF " + at(left + 60, top + 60) + " \"ATK " + std::to_string(atk) +
              "\" 255,255,255",
          "KitDrawTextF " + at(left + 60, top + 80) + " \"DEF " + std::to_string(def) +
              "\" 255,255,255",
          "KitDrawImage " + at(left + 150, top + 63) + " " + portrait};
}

// --- Animation ---------------------------------------------------------------

TEST(AnimationTick, EightySixTickCycleFromTheStart) {
  // The soldier starts at phase 1.0 with step +Step. The phase rises to the upper turn at 2.8125,
  // falls to the lower turn at 0.125, and rises again; the runs below trace it cell by cell.
  DrawnField field;
  const Unit& soldier = PlayerRoster[0];
  Runs runs;
  for (int tick = 1; tick <= 86; ++tick) {
    TickPlayerAnimation();
    AddToRuns(runs, Cell(soldier));
    // 1 + 29/16 = 2.8125, and the step is already negative. The turn happens within the tick that
    // reaches the bound.
    if (tick == 29) {
      EXPECT_EQ(soldier.animPhase, 2.8125);
      EXPECT_EQ(soldier.animStep, -Step);
    }
    if (tick == 72) {
      // 2.8125 - 43/16 = 0.125, which is the lower turn, again reversed within the same tick.
      EXPECT_EQ(soldier.animPhase, 0.125);
      EXPECT_EQ(soldier.animStep, Step);
    }
  }
  // Ticks 1-15, 16-42, 43-58, 59-85, then 86 back at the start.
  EXPECT_EQ(runs, (Runs{{1, 15}, {2, 27}, {1, 16}, {0, 27}, {1, 1}}));
  // 0.125 + 14/16 = 1.0 with step +Step, the exact start state, so the next 86 ticks repeat the
  // same runs.
  EXPECT_EQ(soldier.animPhase, 1.0);
  EXPECT_EQ(soldier.animStep, Step);
  // The next cycle begins as the first did.
  EXPECT_EQ(TickRuns(soldier, TickPlayerAnimation, 86),
            (Runs{{1, 15}, {2, 27}, {1, 16}, {0, 27}, {1, 1}}));
}

TEST(AnimationTick, EveryAliveUnitOfTheRosterMovesTogether) {
  DrawnField field;
  for (int i = 0; i < 20; ++i) TickEnemyAnimation();
  // 20 ticks take the phase to 1 + 20/16 = 2.25, which is still below the upper turn, so every
  // enemy has risen linearly and all of them match.
  for (const Unit& enemy : EnemyRoster) EXPECT_EQ(enemy.animPhase, 1.0 + 20 * Step);
  // Players stay put while only enemies tick, and the other way round.
  for (const Unit& soldier : PlayerRoster) EXPECT_EQ(soldier.animPhase, 1.0);
  // A single player tick leaves enemy phases untouched, so the two rosters are ticked separately.
  TickPlayerAnimation();
  for (const Unit& soldier : PlayerRoster) EXPECT_EQ(soldier.animPhase, 1.0 + Step);
  EXPECT_EQ(EnemyRoster[0].animPhase, 1.0 + 20 * Step);
}

TEST(AnimationTick, FrozenUnitsStandStill) {
  DrawnField field;
  // EndUnitAction sets the phase to 1.0 and the step to 0, so 200 ticks add nothing to these two
  // units.
  EndUnitAction(PlayerRoster[1]);
  EndUnitAction(EnemyRoster[4]);
  for (int i = 0; i < 200; ++i) {
    TickPlayerAnimation();
    TickEnemyAnimation();
  }
  EXPECT_EQ(PlayerRoster[1].animPhase, 1.0);
  EXPECT_EQ(PlayerRoster[1].animStep, 0.0);
  EXPECT_EQ(EnemyRoster[4].animPhase, 1.0);
  EXPECT_EQ(EnemyRoster[4].animStep, 0.0);
}

TEST(AnimationTick, FallenUnitsAreNotTicked) {
  DrawnField field;
  // A fallen unit keeps step +Step but its phase stays at 1.0. The tick skips units with alive ==
  // 0 rather than zeroing their step; PlayerRoster[3] is the moving control.
  PlayerRoster[2].alive = 0;
  EnemyRoster[12].alive = 0;
  for (int i = 0; i < 10; ++i) {
    TickPlayerAnimation();
    TickEnemyAnimation();
  }
  EXPECT_EQ(PlayerRoster[2].animPhase, 1.0);
  EXPECT_EQ(PlayerRoster[2].animStep, Step);
  EXPECT_EQ(EnemyRoster[12].animPhase, 1.0);
  EXPECT_EQ(PlayerRoster[3].animPhase, 1.0 + 10 * Step);
}

// --- Ready reset -------------------------------------------------------------

TEST(ReadyReset, AtTheUpperBoundOneMoreStepUpThenDownAgain) {
  DrawnField field;
  const Unit& soldier = PlayerRoster[0];
  // After 29 ticks the soldier sits at the upper turn, already walking down.
  for (int i = 0; i < 29; ++i) TickPlayerAnimation();
  ASSERT_EQ(soldier.animPhase, 2.8125);
  // ReadyPlayers forces the step back to +Step and leaves the phase as it was.
  ReadyPlayers();
  EXPECT_EQ(soldier.animStep, Step);
  EXPECT_EQ(soldier.animPhase, 2.8125);
  // The forced upward step goes one past the turn, to 2.875 (still cell 2), and is reversed in
  // that same tick.
  TickPlayerAnimation();
  EXPECT_EQ(soldier.animPhase, 2.875);
  EXPECT_EQ(Cell(soldier), 2);
  EXPECT_EQ(soldier.animStep, -Step);
  // 2.8125 down to 0.125 in 44 ticks, turning there.
  EXPECT_EQ(TickRuns(soldier, TickPlayerAnimation, 44), (Runs{{2, 14}, {1, 16}, {0, 14}}));
  EXPECT_EQ(soldier.animPhase, 0.125);
  EXPECT_EQ(soldier.animStep, Step);
}

TEST(ReadyReset, PlayersAliveGetReadyAndWalkingKeepingTheirPhase) {
  DrawnField field;
  // Ending every action first sets ready and step to 0 everywhere. Only what ReadyPlayers changes
  // afterwards shows up.
  for (Unit& soldier : PlayerRoster) EndUnitAction(soldier);
  for (Unit& enemy : EnemyRoster) EndUnitAction(enemy);
  PlayerRoster[5].alive = 0;
  PlayerRoster[6].animPhase = 0.5;
  ReadyPlayers();
  for (int i = 0; i < PlayerCount; ++i) {
    SCOPED_TRACE(i);
    const Unit& soldier = PlayerRoster[i];
    // The fallen soldier 5 is not readied, soldier 6 keeps its phase of 0.5, and enemies are left
    // spent.
    EXPECT_EQ(soldier.ready, i == 5 ? 0 : 1);
    EXPECT_EQ(soldier.animStep, i == 5 ? 0.0 : Step);
    EXPECT_EQ(soldier.animPhase, i == 6 ? 0.5 : 1.0);
  }
  for (const Unit& enemy : EnemyRoster) {
    EXPECT_EQ(enemy.ready, 0);
    EXPECT_EQ(enemy.animStep, 0.0);
  }
}

TEST(ReadyReset, EnemiesAliveGetReadyAndWalking) {
  DrawnField field;
  for (Unit& soldier : PlayerRoster) EndUnitAction(soldier);
  for (Unit& enemy : EnemyRoster) EndUnitAction(enemy);
  // With enemy 0 fallen, FirstReadyEnemy skips it and returns the second record.
  EnemyRoster[0].alive = 0;
  ReadyEnemies();
  EXPECT_EQ(EnemyRoster[0].ready, 0);
  EXPECT_EQ(EnemyRoster[0].animStep, 0.0);
  for (int i = 1; i < EnemyCount; ++i) {
    EXPECT_EQ(EnemyRoster[i].ready, 1);
    EXPECT_EQ(EnemyRoster[i].animStep, Step);
    EXPECT_EQ(EnemyRoster[i].animPhase, 1.0);
  }
  for (const Unit& soldier : PlayerRoster) EXPECT_EQ(soldier.ready, 0);
  EXPECT_EQ(FirstReadyEnemy(), &EnemyRoster[1]);
}

// --- Drawing units -----------------------------------------------------------

TEST(UnitDraw, PlayersRelativeToTheViewWithTheDoneMark) {
  DrawnField field;
  // Screen x and y are (column - viewColumn) * 32 and (row - viewRow) * 32. For example, soldier 0
  // at (9, 8) is drawn at (128, 96). A spent unit's "E" follows its sprite at (+20, +10), as at
  // (116, 138). The fallen soldier 2 is left out.
  Map.viewColumn = 5;
  Map.viewRow = 5;
  EndUnitAction(PlayerRoster[1]);
  PlayerRoster[2].alive = 0;
  PlayerRoster[3].animPhase = 2.5;
  PlayerRoster[4].animPhase = 0.25;
  DrawPlayers();
  EXPECT_EQ(
      RecordTakeLog(),
      (Lines{"KitDrawImage 128 96 image/$Actor19.png#1", "KitDrawImage 96 128 image/$Actor19.png#1",
             "KitDrawText 116 138 \"E\" 255,255,255 0,0,0",
             "KitDrawImage 160 128 image/$Actor37.png#2",
             "KitDrawImage 128 160 image/$Actor37.png#0",
             "KitDrawImage 96 192 image/$Actor37.png#1", "KitDrawImage 96 480 image/$Actor19.png#1",
             "KitDrawImage 96 544 image/$Actor19.png#1",
             "KitDrawImage 128 512 image/$Actor37.png#1"}));
}

TEST(UnitDraw, EnemiesRelativeToTheViewWithTheDoneMark) {
  DrawnField field;
  // Enemy 10 at (19, 17) lands at (512, 224), and enemy 12 at (20, 18) at (544, 256), with its
  // mark at (564, 266). Enemies 0 to 9 are fallen and draw nothing.
  Map.viewColumn = 3;
  Map.viewRow = 10;
  EnemyRoster[0].alive = 0;
  EndUnitAction(EnemyRoster[12]);
  for (int i = 1; i < 10; ++i) EnemyRoster[i].alive = 0;
  DrawEnemies();
  EXPECT_EQ(RecordTakeLog(), (Lines{"KitDrawImage 512 224 image/$Actor7.png#1",
                                    "KitDrawImage 544 192 image/$Actor6.png#1",
                                    "KitDrawImage 544 256 image/$Actor6.png#1",
                                    "KitDrawText 564 266 \"E\" 255,255,255 0,0,0"}));
  // The record still holds the square of the fallen enemy.
  EXPECT_EQ(EnemyRoster[0].column, 16);
}

TEST(UnitDraw, EveryDoneMarkFollowsItsOwnSprite) {
  DrawnField field;
  // With the view at (0, 0), the log must alternate sprite and mark, one pair per enemy in roster
  // order.
  for (Unit& enemy : EnemyRoster) EndUnitAction(enemy);
  DrawEnemies();
  Lines log = RecordTakeLog();
  ASSERT_EQ(log.size(), 2u * EnemyCount);
  for (int i = 0; i < EnemyCount; ++i) {
    int x = EnemyRoster[i].column * 32;
    int y = EnemyRoster[i].row * 32;
    EXPECT_EQ(log[2 * i].rfind("KitDrawImage " + std::to_string(x) + " " + std::to_string(y), 0),
              0u);
    EXPECT_EQ(log[2 * i + 1], "KitDrawText " + std::to_string(x + 20) + " " +
                                  std::to_string(y + 10) + " \"E\" 255,255,255 0,0,0");
  }
}

TEST(UnitDraw, SpriteCellFollowsTheTicks) {
  DrawnField field;
  // 16 ticks take the phase to exactly 2.0, so soldier 0 at (9, 8) is drawn with cell #2 at (288,
  // 256).
  for (int i = 0; i < 16; ++i) TickPlayerAnimation();
  PlayerRoster[1].alive = 0;
  DrawPlayers();
  Lines log = RecordTakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "KitDrawImage 288 256 image/$Actor19.png#2");
}

// --- Status panels -----------------------------------------------------------

TEST(PanelDraw, EightDrawsInOrder) {
  DrawnField field;
  // The second argument is the panel's y and the third its x. Full hp gives the whole 78-pixel
  // gauge, and phase 1.0 gives portrait cell #1.
  DrawStatusPanel(PlayerFrameImage, 360, 0, PlayerRoster[0], TextColour, PlayerGaugeCells);
  EXPECT_EQ(RecordTakeLog(), (Lines{"KitDrawImage 10 360 image/p_frame.png",
                                    "KitDrawTextF 40 370 \"剣士\" 255,255,255",
                                    "KitDrawImage 90 402 image/gauge.png#0",
                                    "KitDrawImagePart 90 402 0 0 78 16 image/gauge.png#1",
                                    "KitDrawTextF 60 395 \"HP 55/55\" 255,255,255",
                                    "KitDrawTextF 60 420 \"ATK 19\" 255,255,255",
                                    "KitDrawTextF 60 440 \"DEF 6\" 255,255,255",
                                    "KitDrawImage 150 423 image/$Actor19_1.png#1"}));
}

TEST(PanelDraw, UsesTheGivenColourPlaceAndCells) {
  DrawnField field;
  Unit& enemy = EnemyRoster[10];
  enemy.hp = 13;
  enemy.animPhase = 2.0;
  // The colour 0x102030 is logged as 16,32,48, with the high byte first. The gauge is 13 * 78 / 65
  // = 15.6, truncated to 15, and phase 2.0 picks portrait cell #2.
  DrawStatusPanel(EnemyFrameImage, 7, 420, enemy, 0x102030, EnemyGaugeCells);
  EXPECT_EQ(
      RecordTakeLog(),
      (Lines{"KitDrawImage 430 7 image/e_frame.png", "KitDrawTextF 460 17 \"強化傭兵\" 16,32,48",
             "KitDrawImage 510 49 image/gauge.png#0",
             "KitDrawImagePart 510 49 0 0 15 16 image/gauge.png#1",
             "KitDrawTextF 480 42 \"HP 13/65\" 16,32,48", "KitDrawTextF 480 67 \"ATK 15\" 16,32,48",
             "KitDrawTextF 480 87 \"DEF 11\" 16,32,48",
             "KitDrawImage 570 70 image/$Actor7_1.png#2"}));
  // The enemy gauge cells are the enemy roster's own copy.
  EXPECT_NE(EnemyGaugeCells[1], PlayerGaugeCells[1]);
}

TEST(PanelDraw, NameIsShownAsItIs) {
  DrawnField field;
  Unit unit = PlayerRoster[0];
  // Percent signs reach the log unchanged, so the name is passed as text, not as a format.
  unit.name = "100% %d %s";
  DrawStatusPanel(PlayerFrameImage, 0, 0, unit, TextColour, PlayerGaugeCells);
  Lines log = RecordTakeLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1], "KitDrawTextF 40 10 \"100% %d %s\" 255,255,255");
}

// The logged gauge width for a unit at hp out of hpMax.
std::string GaugeLine(std::int32_t hp, std::int32_t hpMax) {
  Unit unit = PlayerRoster[0];
  unit.hp = hp;
  unit.hpMax = hpMax;
  // The log is emptied first so that the part-draw found below belongs to this panel. An empty
  // string comes back if none was logged.
  RecordTakeLog();
  DrawStatusPanel(PlayerFrameImage, 360, 0, unit, TextColour, PlayerGaugeCells);
  for (const std::string& line : RecordTakeLog()) {
    if (line.rfind("KitDrawImagePart", 0) == 0) return line;
  }
  return "";
}

std::string GaugeWidthLine(int width) {
  return "KitDrawImagePart 90 402 0 0 " + std::to_string(width) + " 16 image/gauge.png#1";
}

TEST(PanelGauge, WidthIsTheHitPointShareOfSeventyEight) {
  DrawnField field;
  // The width is hp * 78 / hpMax truncated toward zero, for example 1/45 gives 1 and 44/45 gives
  // 76. At hp of Big - 1 the product far exceeds the int32 range, yet 77 is expected. Zero or
  // negative hp or hpMax gives 0, and hp above hpMax is capped at 78.
  constexpr std::int32_t Big = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t hp;
    std::int32_t hpMax;
    int width;
  };
  for (Case c : {Case{25, 50, 39}, Case{1, 45, 1}, Case{45, 45, 78}, Case{55, 55, 78},
                 Case{44, 45, 76}, Case{Big, Big, 78}, Case{Big - 1, Big, 77},
                 // Guards only: such units never show a panel.
                 Case{0, 45, 0}, Case{-5, 45, 0}, Case{60, 45, 78}, Case{10, 0, 0}, Case{10, -3, 0},
                 Case{Big, 1, 78}}) {
    EXPECT_EQ(GaugeLine(c.hp, c.hpMax), GaugeWidthLine(c.width)) << c.hp << "/" << c.hpMax;
  }
}

TEST(PanelPlace, BottomUpToCursorScreenRowSevenTopFromEight) {
  // Soldier 0 is at row 8. With viewRow 1 it is on screen row 7, so the panel goes at the bottom
  // (y 360). With viewRow 0 it is on row 8, so the panel goes at the top (y 0).
  DrawnField field;
  // Soldier 1 stands on row 8.
  SelectCursor(9, 8);
  Map.viewRow = 1;
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), PanelLines(0, 360, "image/p_frame.png", "剣士", 78, 55, 55, 19, 6,
                                        "image/$Actor19_1.png#1"));
  Map.viewRow = 0;
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), PanelLines(0, 0, "image/p_frame.png", "剣士", 78, 55, 55, 19, 6,
                                        "image/$Actor19_1.png#1"));
  // Above the view counts as the top half too.
  Map.viewRow = 9;
  // Screen row 8 - 9 = -1 counts as a row up to 7, so the panel stays at the bottom.
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog().front(), "KitDrawImage 10 360 image/p_frame.png");
}

TEST(PanelPlace, EnemyPanelOnTheRight) {
  DrawnField field;
  // Enemy 1 at (16, 12): screen row 7, then 8.
  SelectCursor(16, 12);
  // Screen row 12 - 5 = 7 puts the panel at the bottom and 12 - 4 = 8 puts it at the top, always
  // at x 420. The gauge is 25 * 78 / 50 = 39.
  Map.viewRow = 5;
  EnemyRoster[0].hp = 25;
  EnemyRoster[0].hpMax = 50;
  ShowEnemyPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), PanelLines(420, 360, "image/e_frame.png", "傭兵", 39, 25, 50, 10, 9,
                                        "image/$Actor38_1.png#1"));
  Map.viewRow = 4;
  ShowEnemyPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), PanelLines(420, 0, "image/e_frame.png", "傭兵", 39, 25, 50, 10, 9,
                                        "image/$Actor38_1.png#1"));
}

TEST(PanelPlace, NothingForTheOtherSideFallenOrEmptySquares) {
  DrawnField field;
  SelectCursor(16, 12);
  // (16, 12) holds an enemy, so the player panel finds no soldier there. (9, 8) holds a soldier,
  // so the enemy panel finds nothing either.
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), Lines{});
  SelectCursor(9, 8);
  ShowEnemyPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), Lines{});
  PlayerRoster[0].alive = 0;
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), Lines{});
  SelectCursor(0, 0);
  ShowPlayerPanelAtCursor();
  ShowEnemyPanelAtCursor();
  EXPECT_EQ(RecordTakeLog(), Lines{});
}

TEST(PanelPlace, PortraitFollowsTheWalk) {
  DrawnField field;
  SelectCursor(9, 8);
  // After 60 ticks the phase is 2.8125 - 31/16 = 0.875, so the portrait shows cell #0. It sits at
  // the top because viewRow is 0 and the soldier is on row 8.
  for (int i = 0; i < 60; ++i) TickPlayerAnimation();
  ShowPlayerPanelAtCursor();
  EXPECT_EQ(RecordTakeLog().back(), "KitDrawImage 150 63 image/$Actor19_1.png#0");
}

// --- Selected soldier and arrow ------------------------------------------------

// The x of the arrow drawn by each of count calls, -1 where none was drawn.
std::vector<int> ArrowXs(const Unit* soldier, int count) {
  std::vector<int> xs;
  for (int i = 0; i < count; ++i) {
    // Each call's draws are isolated. The x is read from just past "KitDrawImage ", which is 13
    // characters long.
    RecordTakeLog();
    ShowSelectedPanel(soldier);
    Lines arrows = Only(RecordTakeLog(), {"KitDrawImage"});
    int x = -1;
    for (const std::string& line : arrows) {
      if (line.find("image/arrow.png") != std::string::npos) x = std::stoi(line.substr(13));
    }
    xs.push_back(x);
  }
  return xs;
}

TEST(PanelSelected, PanelThenArrowBesideIt) {
  DrawnField field;
  SelectCursor(4, 3);
  // The panel is for the given soldier, but its place follows the cursor row: row 3 puts it at the
  // bottom and row 8 at the top. The arrow sits at x 240 and 50 below the panel top, so y is 410
  // or 50.
  ShowSelectedPanel(&PlayerRoster[3]);
  Lines expected = PanelLines(0, 360, "image/p_frame.png", "魔法使い", 78, 35, 35, 18, 3,
                              "image/$Actor37_1.png#1");
  expected.push_back("KitDrawImage 240 410 image/arrow.png");
  EXPECT_EQ(RecordTakeLog(), expected);
  SelectCursor(4, 8);
  ShowSelectedPanel(&PlayerRoster[3]);
  EXPECT_EQ(RecordTakeLog().back(), "KitDrawImage 240 50 image/arrow.png");
}

TEST(PanelSelected, ArrowStepsTwentyEverySixFramesOverFortyEight) {
  DrawnField field;
  ASSERT_EQ(ArrowTimer, 0);
  std::vector<int> expected;
  // The arrow's x is 240 + 20 * (timer / 6) with integer division, where the timer counts drawn
  // arrows and wraps at 48. Call 48 uses timer 47, giving 240 + 20 * 7 = 380.
  for (int x = 240; x <= 380; x += 20) expected.insert(expected.end(), 6, x);
  ASSERT_EQ(expected.size(), 48u);
  EXPECT_EQ(ArrowXs(&PlayerRoster[0], 48), expected);
  EXPECT_EQ(ArrowTimer, 0);
  EXPECT_EQ(ArrowXs(&PlayerRoster[0], 7), (std::vector<int>{240, 240, 240, 240, 240, 240, 260}));
}

TEST(PanelSelected, ArrowTimerCarriesAcrossVisits) {
  DrawnField field;
  // The timer is shared by all soldiers. Calls with no soldier draw nothing and leave it as it
  // was.
  ArrowXs(&PlayerRoster[0], 10);
  EXPECT_EQ(ArrowTimer, 10);
  // Another soldier, and frames without one, between the two visits.
  EXPECT_EQ(ArrowXs(nullptr, 5), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(ArrowTimer, 10);
  // Timers 10, 11 and 12 give 240 + 20 * (1, 1, 2).
  EXPECT_EQ(ArrowXs(&PlayerRoster[4], 3), (std::vector<int>{260, 260, 280}));
  EXPECT_EQ(ArrowTimer, 13);
}

TEST(PanelSelected, NothingForAFallenOrMissingSoldier) {
  DrawnField field;
  // A null or fallen soldier draws nothing and does not advance the timer.
  ShowSelectedPanel(nullptr);
  PlayerRoster[0].alive = 0;
  ShowSelectedPanel(&PlayerRoster[0]);
  EXPECT_EQ(RecordTakeLog(), Lines{});
  EXPECT_EQ(ArrowTimer, 0);
}

}  // namespace
