// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/reach.h"
#include "map/view.h"
#include "platform/kit.h"
#include "platform/kit_record.h"
#include "tests/grid_point.h"
#include "tests/trace.h"
#include "testsupport/game_dir.h"
#include "testsupport/open_ground.h"

namespace {

using Lines = std::vector<std::string>;

void OpenGround(int width, int height, Point view = {0, 0}) {
  MakeOpenGround(width, height);
  Map.viewColumn = view.column;
  Map.viewRow = view.row;
}

void SetCursor(Point at) {
  Cursor = MapCursor{};
  Cursor.column = at.column;
  Cursor.row = at.row;
}

// Held-frame counts as the input rules would leave them.
void HoldKeys(const std::vector<std::pair<int, int>>& held) {
  // Writing the counters directly lets one UpdateCursor call see each key as held for that many
  // frames: 1 is a fresh press, and the repeat test shows 31, 36, 41 and so on also fire, while
  // 2..30 and 35 stay silent.
  ResetKeyHoldCounters();
  for (auto [key, frames] : held) KeyHoldCounters[key] = frames;
}

bool ViewClamped() {
  auto clamp = [](int value, int high) { return value < 0 ? 0 : (value > high ? high : value); };
  return Map.viewColumn == clamp(Map.viewColumn, Map.width - ViewColumns) &&
         Map.viewRow == clamp(Map.viewRow, Map.height - ViewRows);
}

TEST(ViewClamp, ShiftHoldsEachAxisWithinTheGrid) {
  struct Case {
    Point size;
    Point start;
    Point shift;
    Point expected;
  };
  // The bounds are width minus 20 and height minus 15: a 22 x 16 map caps a shift of 5 at (2, 1),
  // a window-sized map pins the view at (0, 0), and the extreme shifts of the last case still land
  // on (20, 0).
  const Case cases[] = {
      {{25, 24}, {0, 0}, {5, 5}, {5, 5}},
      {{22, 16}, {0, 0}, {5, 5}, {2, 1}},
      {{20, 15}, {0, 0}, {5, 5}, {0, 0}},
      {{40, 30}, {3, 3}, {-9, 100}, {0, 15}},
      {{40, 30},
       {3, 3},
       {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
       {20, 0}},
  };
  for (const Case& c : cases) {
    OpenGround(c.size.column, c.size.row, c.start);
    ShiftView(c.shift.column, c.shift.row);
    EXPECT_EQ(View(), c.expected) << c.size;
  }
}

TEST(ViewPoint, FindsTheSquareDrawnUnderAPointOfTheScreen) {
  OpenGround(40, 30, {7, 3});
  struct Case {
    int x, y;
    bool found;
    Point square;
    Point onScreen;
  };
  // Squares are 32 pixels, so a point maps to the view plus x/32 and y/32: (330, 250) is window
  // square (10, 7), map square (17, 10); negative points and points at 640 or 480 lie outside the
  // 640 x 480 window.
  const Case cases[] = {
      {0, 0, true, {7, 3}, {0, 0}},         {31, 31, true, {7, 3}, {0, 0}},
      {32, 0, true, {8, 3}, {1, 0}},        {0, 32, true, {7, 4}, {0, 1}},
      {639, 479, true, {26, 17}, {19, 14}}, {330, 250, true, {17, 10}, {10, 7}},
      {-1, 0, false, {0, 0}, {0, 0}},       {0, -1, false, {0, 0}, {0, 0}},
      {640, 100, false, {0, 0}, {0, 0}},    {100, 480, false, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    ScreenSquare square = SquareUnderPoint(c.x, c.y);
    EXPECT_EQ(square.found, c.found) << c.x << "," << c.y;
    if (!c.found) continue;
    EXPECT_EQ((Point{square.column, square.row}), c.square) << c.x << "," << c.y;
    EXPECT_EQ((Point{square.screenColumn, square.screenRow}), c.onScreen) << c.x << "," << c.y;
  }
  // A grid narrower than the window: the squares beyond it are none.
  OpenGround(12, 9, {0, 0});
  // On a 12 x 9 map, pixel 352 is column 11, the last one, while 384 would be column 12, past the
  // width.
  EXPECT_TRUE(SquareUnderPoint(11 * 32, 8 * 32).found);
  EXPECT_FALSE(SquareUnderPoint(12 * 32, 0).found);
  EXPECT_FALSE(SquareUnderPoint(0, 9 * 32).found);
}

TEST(ViewStep, OneSquarePerCallUntilFocusedOrHeldByTheBound) {
  OpenGround(40, 30, {5, 5});
  // Target column 30 wants view column 18 (30 minus 12), reached after 13 one-square steps, while
  // row 5 would want -1 and so stops at 0 after five; the fourteenth call has nothing left to
  // move.
  for (int call = 1; call <= 13; ++call) {
    EXPECT_TRUE(StepViewToward(30, 5)) << call;
    EXPECT_EQ(View(), (Point{5 + call, std::max(5 - call, 0)})) << call;
  }
  EXPECT_FALSE(StepViewToward(30, 5));
  EXPECT_EQ(View(), (Point{18, 0}));

  struct Case {
    Point size;
    Point view;
    Point target;
    bool moved;
    Point expected;
  };
  // With the view at (5, 5) the box is window columns 8..12 and rows 6..10; on a 25 x 24 map the
  // view column is already at its bound of 5, so target column 24 returns false though it lies
  // right of the box.
  const Case cases[] = {
      // Inside the focus box: columns 13..17, rows 11..15.
      {{40, 30}, {5, 5}, {13, 15}, false, {5, 5}},
      {{40, 30}, {5, 5}, {17, 11}, false, {5, 5}},
      {{40, 30}, {5, 5}, {12, 16}, true, {4, 6}},
      // Held at the right bound: no move although a step was wanted.
      {{25, 24}, {5, 5}, {24, 13}, false, {5, 5}},
      {{25, 24}, {5, 5}, {24, 4}, true, {5, 4}},
  };
  for (const Case& c : cases) {
    OpenGround(c.size.column, c.size.row, c.view);
    EXPECT_EQ(StepViewToward(c.target.column, c.target.row), c.moved) << c.target;
    EXPECT_EQ(View(), c.expected) << c.target;
  }
}

TEST(ViewJump, PutsTheSquareOnTheFocusBoxEdgeAtOnce) {
  struct Case {
    Point target;
    Point expected;
  };
  // A jump sets each axis at once to the nearest box edge, then clamps: (20, 8) gives (20 - 12, 8
  // - 6) = (8, 2), (39, 29) gives (27, 19) clamped to (20, 15), and targets inside the box leave
  // (5, 5) alone.
  const Case cases[] = {
      {{30, 5}, {18, 0}}, {{15, 13}, {5, 5}},   {{13, 11}, {5, 5}}, {{17, 15}, {5, 5}},
      {{0, 0}, {0, 0}},   {{39, 29}, {20, 15}}, {{2, 20}, {0, 10}}, {{20, 8}, {8, 2}},
  };
  for (const Case& c : cases) {
    OpenGround(40, 30, {5, 5});
    JumpViewTo(c.target.column, c.target.row);
    EXPECT_EQ(View(), c.expected) << c.target;
  }
}

TEST(CursorKeys, HeldRightActsOnTheRepeatFrames) {
  OpenGround(40, 30, {5, 5});
  PlaceCursor(7, 7);
  ResetKeyHoldCounters();
  // The same key array is fed to UpdateKeyHoldCounters every frame, so the right arrow counts as
  // held for all 44 frames.
  std::uint8_t keys[256] = {};
  keys[KeyRight] = 1;
  std::vector<int> moved;
  for (int frame = 1; frame <= 44; ++frame) {
    int before = Cursor.column;
    UpdateKeyHoldCounters(keys);
    UpdateCursor();
    if (Cursor.column != before) moved.push_back(frame);
  }
  // The press acts at once, then nothing until frame 31, then every fifth frame; column 11 is
  // window column 6, far from the edge, so the view stays.
  EXPECT_EQ(moved, (std::vector<int>{1, 31, 36, 41}));
  EXPECT_EQ(CursorAt(), (Point{11, 7}));
  EXPECT_EQ(View(), (Point{5, 5}));
}

TEST(CursorKeys, FirstFiringKeyDecidesTheFrameEvenWhenBlocked) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> held;
    Point view;
    Point start;
    Point expected;
  };
  // Keys are tried in a fixed order, up before down and left before right, and the first that
  // fires ends the frame whether or not the cursor could move, as the blocked up and blocked down
  // cases show.
  const Case cases[] = {
      {"up and down: up", {{KeyUp, 1}, {KeyDown, 1}}, {0, 5}, {10, 10}, {10, 9}},
      {"up blocked at row 0 holds left back", {{KeyUp, 1}, {KeyLeft, 1}}, {0, 0}, {10, 0}, {10, 0}},
      {"left before right", {{KeyRight, 1}, {KeyLeft, 1}}, {0, 5}, {10, 10}, {9, 10}},
      {"up held but silent: down acts", {{KeyUp, 2}, {KeyDown, 31}}, {0, 5}, {10, 10}, {10, 11}},
      {"all silent", {{KeyUp, 30}, {KeyRight, 35}}, {0, 5}, {10, 10}, {10, 10}},
      {"down blocked at the last row", {{KeyDown, 36}, {KeyRight, 1}}, {0, 15}, {10, 29}, {10, 29}},
  };
  for (const Case& c : cases) {
    OpenGround(40, 30, c.view);
    SetCursor(c.start);
    HoldKeys(c.held);
    UpdateCursor();
    EXPECT_EQ(CursorAt(), c.expected) << c.name;
  }
}

TEST(CursorKeys, WindowEdgesPushTheViewUnlessAtTheMapEdge) {
  struct Case {
    int key;
    Point view;
    Point cursor;
    Point expectedView;
    Point expectedCursor;
  };
  // 40 x 30: the view goes from (0, 0) to (20, 15).
  const Case cases[] = {
      {KeyRight, {5, 5}, {24, 10}, {6, 5}, {25, 10}},
      {KeyRight, {5, 5}, {23, 10}, {5, 5}, {24, 10}},
      {KeyRight, {20, 5}, {39, 10}, {20, 5}, {39, 10}},
      {KeyLeft, {5, 5}, {5, 10}, {4, 5}, {4, 10}},
      {KeyLeft, {5, 5}, {6, 10}, {5, 5}, {5, 10}},
      {KeyLeft, {0, 5}, {0, 10}, {0, 5}, {0, 10}},
      {KeyDown, {5, 5}, {10, 19}, {5, 6}, {10, 20}},
      {KeyDown, {5, 5}, {10, 18}, {5, 5}, {10, 19}},
      {KeyDown, {5, 15}, {10, 29}, {5, 15}, {10, 29}},
      {KeyUp, {5, 5}, {10, 5}, {5, 4}, {10, 4}},
      {KeyUp, {5, 5}, {10, 6}, {5, 5}, {10, 5}},
      {KeyUp, {5, 0}, {10, 0}, {5, 0}, {10, 0}},
  };
  // Only a move outward from window column 19, column 0, row 14 or row 0 shifts the view by one
  // along with the cursor; at the map's own edge both stay, e.g. right from column 39 with the
  // view at 20.
  for (const Case& c : cases) {
    OpenGround(40, 30, c.view);
    SetCursor(c.cursor);
    HoldKeys({{c.key, 1}});
    UpdateCursor();
    EXPECT_EQ(View(), c.expectedView) << RecordKeyName(c.key) << " " << c.cursor;
    EXPECT_EQ(CursorAt(), c.expectedCursor) << RecordKeyName(c.key) << " " << c.cursor;
  }
}

TEST(CursorKeys, PlacingMovesNoViewAndStaysOnTheMap) {
  OpenGround(40, 30, {5, 5});
  PlaceCursor(30, 2);
  EXPECT_EQ(CursorAt(), (Point{30, 2}));
  EXPECT_EQ(View(), (Point{5, 5}));
  // Out-of-range coordinates are clamped per axis to the map, here to column 0 and row 29 of the
  // 40 x 30 grid.
  PlaceCursor(-4, 99);
  EXPECT_EQ(CursorAt(), (Point{0, 29}));
}

TEST(CursorRandom, ArrowFramesKeepTheCursorOnTheMapAndTheViewClamped) {
  const int arrows[] = {KeyUp, KeyDown, KeyLeft, KeyRight};
  // A fixed seed makes every run draw the same maps and keys, so a failing round and frame can be
  // run again.
  std::mt19937 random(20240601u);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 60; ++round) {
    OpenGround(pick(20, 40), pick(15, 30));
    Map.viewColumn = pick(0, Map.width - ViewColumns);
    Map.viewRow = pick(0, Map.height - ViewRows);
    // Anywhere on the map, inside the window or not.
    SetCursor({pick(0, Map.width - 1), pick(0, Map.height - 1)});
    ResetKeyHoldCounters();
    std::uint8_t keys[256] = {};
    for (int frame = 0; frame < 400; ++frame) {
      // Keys change seldom so that long holds and repeats occur too.
      if (pick(0, 9) == 0) {
        for (int key : arrows) keys[key] = pick(0, 2) == 0 ? 1 : 0;
      }
      UpdateKeyHoldCounters(keys);
      // Taken before the update: a cursor that started inside the window must still be inside
      // afterwards, relative to whatever view the update left.
      bool inWindow = Cursor.column >= Map.viewColumn &&
                      Cursor.column < Map.viewColumn + ViewColumns && Cursor.row >= Map.viewRow &&
                      Cursor.row < Map.viewRow + ViewRows;
      UpdateCursor();
      ASSERT_TRUE(OnMap(Cursor.column, Cursor.row)) << round << " " << frame;
      ASSERT_TRUE(ViewClamped()) << round << " " << frame;
      if (inWindow) {
        ASSERT_GE(Cursor.column - Map.viewColumn, 0);
        ASSERT_LT(Cursor.column - Map.viewColumn, ViewColumns);
        ASSERT_GE(Cursor.row - Map.viewRow, 0);
        ASSERT_LT(Cursor.row - Map.viewRow, ViewRows);
      }
    }
  }
}

TEST(CursorDraw, LoadsBlinksAndReleasesTheTwoImages) {
  GameDir dir;
  RecordReset();
  OpenGround(40, 30, {5, 5});
  // A fresh cursor starts the blink from its first picture, which the 48-update loop below counts
  // from.
  Cursor = MapCursor{};
  LoadCursorImages();
  EXPECT_EQ(RecordTakeLog(),
            (Lines{"KitLoadImage image/cursor01.png", "KitLoadImage image/cursor02.png"}));
  // Cursor (7, 9) with view (5, 5) is window square (2, 4), drawn at pixels (64, 128).
  PlaceCursor(7, 9);
  // With no key held the cursor never moves, so each of the 48 draws uses the same pixels and only
  // the picture alternates.
  ResetKeyHoldCounters();
  // The picture after n updates: cursor01 for n = 0..15, cursor02 for 16..31.
  for (int update = 0; update < 48; ++update) {
    DrawCursor();
    UpdateCursor();
  }
  Lines log = RecordTakeLog();
  ASSERT_EQ(log.size(), 48u);
  for (int n = 0; n < 48; ++n) {
    // Update 16 gives (16 / 16) % 2 = 1, the second picture; update 32 gives 2 % 2 = 0, the first
    // again.
    const char* image = (n / 16) % 2 == 0 ? "cursor01" : "cursor02";
    EXPECT_EQ(log[n], std::string("KitDrawImage 64 128 image/") + image + ".png") << n;
  }
  ReleaseCursorImages();
  EXPECT_EQ(RecordTakeLog(),
            (Lines{"KitDeleteImage image/cursor01.png", "KitDeleteImage image/cursor02.png"}));
}

// Opens a map with loaded filters and a side-0 unit that searched both kinds.
void SearchedField(Point view, Point unit, int move, int range) {
  OpenGround(30, 20, view);
  Map.reachFilters[0] = KitLoadImage("image/blue_filter.png");
  Map.reachFilters[1] = KitLoadImage("image/red_filter.png");
  // The unit's square is marked as side 0's before both searches; the attack reach is computed
  // first, then the move reach, each with its own kind.
  CellAt(unit.column, unit.row).occupant = 0;
  ComputeReach(range, unit.column, unit.row, ReachAttack, 0);
  ComputeReach(move, unit.column, unit.row, ReachMove, 0);
  // Taking the log here drops the image loads and search calls, so each test sees only what the
  // overlay draws.
  RecordTakeLog();
}

std::string Tint(const char* filter, int x, int y) {
  return "KitDrawImage " + std::to_string(x) + " " + std::to_string(y) + " image/" + filter +
         "_filter.png";
}

TEST(Overlay, BlendsAroundTheVisibleTintedSquaresColumnByColumn) {
  GameDir dir;
  struct Case {
    Point view;
    Point unit;
    Lines squares;
  };
  // The radius-2 move reach from (3, 2) covers 13 squares; the window starting at (2, 1) hides (1,
  // 2) and (3, 0), leaving 11, listed column by column from top to bottom, 32 pixels apart and
  // offset by the view.
  const Case cases[] = {
      // Column 1 and row 0 of the reach lie left of and above the window.
      {{2, 1},
       {3, 2},
       {Tint("blue", 0, 0), Tint("blue", 0, 32), Tint("blue", 0, 64), Tint("blue", 32, 0),
        Tint("blue", 32, 32), Tint("blue", 32, 64), Tint("blue", 32, 96), Tint("blue", 64, 0),
        Tint("blue", 64, 32), Tint("blue", 64, 64), Tint("blue", 96, 32)}},
      // Columns 20.. and rows 15.. lie right of and below it.
      {{0, 0},
       {19, 14},
       {Tint("blue", 544, 448), Tint("blue", 576, 416), Tint("blue", 576, 448),
        Tint("blue", 608, 384), Tint("blue", 608, 416), Tint("blue", 608, 448)}},
  };
  for (const Case& c : cases) {
    RecordReset();
    SearchedField(c.view, c.unit, 2, 1);
    DrawReachOverlay(ReachMove);
    // The blend is set once before all tints and restored to 0 0 after the last, with no blend
    // call between squares.
    Lines expected = {"KitSetBlend 1 150"};
    expected.insert(expected.end(), c.squares.begin(), c.squares.end());
    expected.push_back("KitSetBlend 0 0");
    EXPECT_EQ(RecordTakeLog(), expected) << c.unit;
  }
}

TEST(Overlay, BlueCoversTheUnitsSquareRedLeavesItFree) {
  GameDir dir;
  struct Case {
    int kind;
    int range;
    bool ownSquare;
    std::size_t squares;
  };
  // A diamond of radius r has 2r(r+1)+1 squares: 13 for the move of 2, and 5, 25 and 41 for attack
  // radii 1, 3 and 4; the radius 1 and 3 attack cases leave the unit's own square out, while the
  // radius-4 case keeps it.
  const Case cases[] = {
      {ReachMove, 1, true, 13},
      {ReachAttack, 1, false, 4},
      {ReachAttack, 3, false, 24},
      {ReachAttack, 4, true, 41},
  };
  for (const Case& c : cases) {
    RecordReset();
    SearchedField({0, 0}, {10, 7}, 2, c.range);
    DrawReachOverlay(c.kind);
    Lines draws = Only(RecordTakeLog(), {"KitDrawImage"});
    const char* filter = c.kind == ReachMove ? "blue" : "red";
    EXPECT_EQ(draws.size(), c.squares) << filter << " " << c.range;
    // The unit at (10, 7) with the view at (0, 0) is drawn at pixel (320, 224).
    EXPECT_EQ(Contains(draws, Tint(filter, 320, 224)), c.ownSquare) << filter << " " << c.range;
    for (const std::string& line : draws) EXPECT_NE(line.find(filter), std::string::npos);
  }
}

}  // namespace
