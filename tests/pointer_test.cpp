// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse on the recording kit: the pointer places the cursor and the
// menu highlight, its clicks are confirm and cancel under the keys' rules,
// and resting on the window's edge scrolls the view.
#include "shell/pointer.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "map/cursor.h"
#include "map/reach.h"
#include "tests/grid_point.h"
#include "tests/trace.h"
#include "testsupport/session.h"
#include "turn/menu.h"
#include "turn/player_phase.h"

namespace {

constexpr std::uint8_t Left = KitPointerLeft;
constexpr std::uint8_t Right = KitPointerRight;

Point SquareOf(const Unit& unit) { return {unit.column, unit.row}; }

// The pointer put at a point of the screen, with these buttons held.
RecordPointerRun At(int x, int y, std::uint8_t buttons = 0) { return {true, x, y, buttons}; }
// Buttons held with the pointer left where it is.
RecordPointerRun Holding(std::uint8_t buttons) { return {false, 0, 0, buttons}; }

// A point inside a map square under the view as it stands.
int XOf(int column) { return (column - Map.viewColumn) * SquareSize + 13; }
int YOf(int row) { return (row - Map.viewRow) * SquareSize + 9; }

// A press of one frame, then the button let go with the pointer resting.
void Click(Session& s, int x, int y, std::uint8_t button = Left) {
  s.Run(1, {}, At(x, y, button));
  s.Run(1, {});
}
void ClickSquare(Session& s, int column, int row, std::uint8_t button = Left) {
  Click(s, XOf(column), YOf(row), button);
}
void ClickEntry(Session& s, const MenuEntryBox& box) { Click(s, box.x + 40, box.y + 12); }

// The top-left corner of the first image of the frame drawn from this file.
bool DrawnAt(const std::vector<std::string>& frame, const std::string& file, int& x, int& y) {
  for (const std::string& line : frame) {
    char drawn[128] = {};
    if (std::sscanf(line.c_str(), "KitDrawImage %d %d %127s", &x, &y, drawn) == 3 &&
        file == drawn) {
      return true;
    }
  }
  return false;
}

TEST(PointerCursor, GoesToTheSquareDrawnUnderThePoint) {
  Session s;
  s.StartInPlayerPhase();
  struct Case {
    int x, y;
    Point square;
  };
  // View at (5, 5); the window's outermost ring is left out, as it scrolls.
  const Case cases[] = {
      {32, 32, {6, 6}},     {63, 63, {6, 6}},     {64, 63, {7, 6}},   {63, 64, {6, 7}},
      {607, 447, {23, 18}}, {320, 240, {15, 12}}, {140, 100, {9, 8}},
  };
  for (const Case& c : cases) {
    s.Run(1, {}, At(c.x, c.y));
    EXPECT_EQ(CursorAt(), c.square) << c.x << "," << c.y;
    int x = 0;
    int y = 0;
    ASSERT_TRUE(DrawnAt(s.frame, "image/cursor01.png", x, y) ||
                DrawnAt(s.frame, "image/cursor02.png", x, y));
    EXPECT_TRUE(x <= c.x && c.x < x + SquareSize && y <= c.y && c.y < y + SquareSize)
        << c.x << "," << c.y << " drawn at " << x << "," << y;
  }
  EXPECT_EQ(View(), (Point{5, 5}));
}

TEST(PointerCursor, OnlyAMovingPointerPlacesIt) {
  Session s;
  s.StartInPlayerPhase();
  s.Run(1, {}, At(XOf(9), YOf(8)));
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
  // The arrows move it away from a resting pointer, which lets it be.
  s.Run(1, {KeyRight});
  s.Run(5, {});
  EXPECT_EQ(CursorAt(), (Point{10, 8}));
  // One pixel of movement within the same square brings it back.
  s.Run(1, {}, At(XOf(9) + 1, YOf(8)));
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
  // Off the picture no square is pointed at.
  for (auto [x, y] : {std::pair{-1, 100}, {640, 100}, {100, -1}, {100, 480}}) {
    s.Run(1, {}, At(x, y));
    EXPECT_EQ(CursorAt(), (Point{9, 8})) << x << "," << y;
  }
  // Scenes that do not move the cursor by the arrows ignore the pointer too.
  ClickSquare(s, 9, 8);
  ASSERT_EQ(SceneId, SceneUnitMenu);
  s.Run(1, {}, At(XOf(12), YOf(5)));
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
}

TEST(PointerMenus, HoverMovesTheHighlightAndAClickChoosesTheEntry) {
  Session s;
  s.StartInPlayerPhase();
  ClickSquare(s, 9, 8);
  ASSERT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(SelectedSoldier, &Soldier(1));
  EXPECT_EQ(Menu.index, 0);
  // Beside soldier 1 at view offset (4, 3): the entries at (160, 128 + 30 i).
  ASSERT_EQ(UnitMenuEntryBox(2).x, 160);
  ASSERT_EQ(UnitMenuEntryBox(2).y, 188);
  s.Run(1, {}, At(170, 200));
  EXPECT_EQ(Menu.index, 2);
  s.Run(1, {});
  EXPECT_EQ(Only(s.frame, {"KitDrawImage 160 188 image/menu_cursor0"}).size(), 1u);
  // A resting pointer lets the arrows move the highlight.
  s.Tap(KeyUp);
  s.Run(3, {});
  EXPECT_EQ(Menu.index, 1);
  // Off the menu, the highlight stays where it is.
  s.Run(1, {}, At(159, 150));
  s.Run(1, {}, At(270, 150));
  s.Run(1, {}, At(200, 218));
  EXPECT_EQ(Menu.index, 1);
  s.Run(1, {}, At(269, 128));
  EXPECT_EQ(Menu.index, 0);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  ClickEntry(s, UnitMenuEntryBox(1));
  EXPECT_EQ(SceneId, SceneAttackTarget);

  // The system menu, at its fixed place.
  s.Run(1, {}, Holding(Right));
  s.Run(1, {});
  ASSERT_EQ(SceneId, SceneUnitMenu);
  s.Run(1, {}, Holding(Right));
  s.Run(1, {});
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  ClickSquare(s, 7, 7);
  ASSERT_EQ(SceneId, SceneSystemMenu);
  s.Run(1, {}, At(300, 235));
  EXPECT_EQ(Menu.index, 1);
  s.Run(1, {});
  EXPECT_EQ(Only(s.frame, {"KitDrawImage 250 230 image/menu_cursor0"}).size(), 1u);
  s.Run(1, {}, At(300, 229));
  EXPECT_EQ(Menu.index, 0);
}

// A battle left is never lost (it can go on), so the quit entry is chosen
// by a click like any other.
TEST(PointerMenus, AClickOnTheQuitEntryQuitsLikeTheKey) {
  Session s;
  s.StartInPlayerPhase();
  ClickSquare(s, 7, 7);
  ASSERT_EQ(SceneId, SceneSystemMenu);
  ClickEntry(s, SystemMenuEntryBox(1));
  EXPECT_TRUE(QuitRequested);
}

TEST(PointerEdge, RestingOnTheEdgeIsTheArrowHeldWithItsRepeat) {
  Session s(OpenFieldMapText(60, 60));
  s.StartInPlayerPhase();
  // Screen column 19, row 7: the right edge.
  s.Run(1, {}, At(19 * SquareSize + 20, 7 * SquareSize + 5));
  std::vector<int> scrolledOn;
  for (int frame = 1; frame <= 45; ++frame) {
    if (frame > 1) s.Run(1, {});
    if (Map.viewColumn != 5 + static_cast<int>(scrolledOn.size()) + 1) continue;
    scrolledOn.push_back(frame);
    // The cursor keeps to the square under the pointer.
    EXPECT_EQ(Cursor.column - Map.viewColumn, 19) << frame;
    EXPECT_EQ(Cursor.row, 12) << frame;
  }
  EXPECT_EQ(scrolledOn, (std::vector<int>{1, 31, 36, 41}));
  EXPECT_EQ(View(), (Point{9, 5}));

  // A key press puts the pointer out of use until it moves again.
  s.Tap(KeyUp);
  s.Run(40, {});
  EXPECT_EQ(View(), (Point{9, 5}));
  s.Run(1, {}, At(19 * SquareSize + 21, 7 * SquareSize + 5));
  EXPECT_EQ(View(), (Point{10, 5}));
  // A held button stops it: a click never acts on a square slid under it.
  s.Run(40, {}, Holding(Right));
  EXPECT_EQ(View(), (Point{10, 5}));
}

TEST(PointerEdge, OnlyTheGamesOwnKeysPutThePointerOutOfUse) {
  // Left Shift: the keyboard has it, but no recording keeps it, so a
  // watched game must scroll on through it as the live one did.
  constexpr int Shift = 0x2A;
  Session s(OpenFieldMapText(60, 60));
  s.StartInPlayerPhase();
  s.Run(1, {}, At(19 * SquareSize + 20, 7 * SquareSize + 5));
  ASSERT_EQ(View(), (Point{6, 5}));
  s.Run(1, {Shift});
  s.Run(39, {});
  EXPECT_EQ(View(), (Point{9, 5}));
  s.Tap(KeyUp);
  s.Run(40, {});
  EXPECT_EQ(View(), (Point{9, 5}));
}

TEST(PointerEdge, StopsWhereTheViewCannotScroll) {
  Session s;
  s.StartInPlayerPhase();
  // The top-left corner square: up wins the frames both arrows fire in, and
  // once the view is at the top only left is held.
  s.Run(1, {}, At(5, 5));
  std::vector<Point> views;
  for (int frame = 1; frame <= 80; ++frame) {
    s.Run(1, {});
    if (views.empty() || !(views.back() == View())) views.push_back(View());
  }
  EXPECT_EQ(views,
            (std::vector<Point>{
                {5, 4}, {5, 3}, {5, 2}, {5, 1}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}));
  EXPECT_EQ(CursorAt(), (Point{0, 0}));
  EXPECT_EQ(KeyHoldCounters[KeyUp], 0);
  EXPECT_EQ(KeyHoldCounters[KeyLeft], 0);
  // Nothing further to scroll: the keys move the cursor unhindered.
  s.Tap(KeyRight);
  s.Run(50, {});
  EXPECT_EQ(CursorAt(), (Point{1, 0}));
}

TEST(PointerClicks, TheCursorGoesToTheClickedSquareAndConfirmsThere) {
  Session s(OpenFieldMapText(60, 60));
  s.StartInPlayerPhase();
  // A soldier on the window's right-most column: the click opens its menu
  // and does not scroll the view first.
  PutOnSquare(Soldier(7), 24, 12);
  ClickSquare(s, 24, 12);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(SelectedSoldier, &Soldier(7));
  EXPECT_EQ(View(), (Point{5, 5}));
  // Move, then a click on a square out of reach does nothing.
  ClickEntry(s, UnitMenuEntryBox(0));
  ASSERT_EQ(SceneId, SceneMoveTarget);
  ClickSquare(s, 10, 7);
  EXPECT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(CursorAt(), (Point{10, 7}));
  ClickSquare(s, 22, 12);
  EXPECT_EQ(SceneId, ScenePlayerWalk);
  EXPECT_EQ(MoveRouteAt(22, 12), "44");
}

TEST(PointerClicks, OnABarOrOffTheWindowIsNoClickAtAll) {
  Session s;
  s.Start();
  // The title waits for a click on the picture.
  for (auto [x, y] : {std::pair{-1, 10}, {640, 10}, {10, -1}, {10, 480}}) {
    Click(s, x, y);
    Click(s, x, y, Right);
  }
  EXPECT_EQ(SceneId, SceneTitle);
  Click(s, 300, 200);
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  s.Run(1, {});

  // Nor does a click there confirm on the field, or pick a square.
  s.Run(1, {}, At(XOf(9), YOf(8)));
  Click(s, -5, YOf(8));
  Click(s, 700, YOf(8));
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
  // A press made off the picture and carried onto a soldier is no click.
  s.Run(1, {}, At(-5, YOf(8), Left));
  s.Run(3, {}, At(XOf(9), YOf(8), Left));
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(KeyHoldCounters[KeyZ], 0);
  s.Run(1, {});
  Click(s, XOf(9), YOf(8));
  EXPECT_EQ(SceneId, SceneUnitMenu);
  // A right click off the picture leaves the menu open.
  Click(s, 650, 20, Right);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  Click(s, 600, 20, Right);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
}

TEST(PointerClicks, AButtonCarriedOffThePictureAndBackIsNoNewPress) {
  Session s;
  s.Start();
  Click(s, 300, 200);
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  s.Run(1, {});
  s.Run(1, {}, At(XOf(9), YOf(8), Left));
  ASSERT_EQ(SceneId, SceneUnitMenu);
  // Held onto a bar, the button is let go; held back onto an entry, it
  // chooses nothing.
  s.Run(2, {}, At(-5, YOf(8), Left));
  EXPECT_EQ(KeyHoldCounters[KeyZ], 0);
  s.Run(3, {}, At(UnitMenuEntryBox(0).x + 5, UnitMenuEntryBox(0).y + 5, Left));
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(KeyHoldCounters[KeyZ], 0);
  // Let go and pressed anew, it does.
  s.Run(1, {});
  s.Run(1, {}, Holding(Left));
  EXPECT_EQ(SceneId, SceneMoveTarget);
}

TEST(PointerClicks, AHeldButtonIsAHeldKeyUnderTheLatch) {
  Session s;
  s.Start();
  // The click that leaves the title latches; held on, it opens nothing.
  s.Run(1, {}, At(300, 200, Left));
  ASSERT_EQ(SceneId, ScenePlayerSelect);
  s.Run(5, {}, At(XOf(9), YOf(8), Left));
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_EQ(InputLatch, 1);
  // Let go, the latch frees; the next click acts.
  s.Run(1, {});
  EXPECT_EQ(InputLatch, 0);
  s.Run(1, {}, Holding(Left));
  ASSERT_EQ(SceneId, SceneUnitMenu);
  // Still held, carried onto an entry: the highlight follows, nothing is chosen.
  s.Run(3, {}, At(UnitMenuEntryBox(2).x + 5, UnitMenuEntryBox(2).y + 5, Left));
  EXPECT_EQ(Menu.index, 2);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  // A key held from before latches the click just as well.
  s.Run(1, {KeyX});
  s.Run(2, {KeyX}, Holding(Left));
  EXPECT_EQ(SceneId, SceneUnitMenu);
  s.Run(1, {});
  s.Run(1, {}, Holding(Left));
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  EXPECT_FALSE(Soldier(1).ready);
}

TEST(PointerClicks, RightClickTakesAWalkBack) {
  Session s;
  s.StartInPlayerPhase();
  ClickSquare(s, 9, 8);
  ClickEntry(s, UnitMenuEntryBox(0));
  ClickSquare(s, 11, 8);
  ASSERT_EQ(SceneId, ScenePlayerWalk);
  s.RunUntilSceneLeaves(ScenePlayerWalk);
  ASSERT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(SquareOf(Soldier(1)), (Point{11, 8}));
  EXPECT_EQ(Menu.count, 2);
  // Anywhere on the picture: the walk is taken back.
  s.Run(1, {});
  Click(s, 560, 400, Right);
  EXPECT_EQ(SceneId, SceneMoveTarget);
  EXPECT_EQ(SquareOf(Soldier(1)), (Point{9, 8}));
  EXPECT_EQ(CursorAt(), (Point{9, 8}));
  EXPECT_EQ(CellAt(9, 8).occupant, 0);
  Click(s, 560, 400, Right);
  EXPECT_EQ(SceneId, SceneUnitMenu);
  EXPECT_EQ(Menu.count, 3);
}

TEST(PointerClicks, AStrikeIsOrderedByClicks) {
  Session s;
  s.StartInPlayerPhase(SeedFor(Roll::Hit));
  PutOnSquare(EnemyRoster[1], 10, 8);
  ClickSquare(s, 9, 8);
  ClickEntry(s, UnitMenuEntryBox(1));
  ASSERT_EQ(SceneId, SceneAttackTarget);
  // A red square without an enemy, then the enemy.
  ClickSquare(s, 9, 9);
  EXPECT_EQ(SceneId, SceneAttackTarget);
  ClickSquare(s, 10, 8);
  EXPECT_EQ(SceneId, ScenePlayerStrike);
  EXPECT_EQ(SelectedEnemy, &EnemyRoster[1]);
  EXPECT_LT(EnemyRoster[1].hp, EnemyRoster[1].hpMax);
  EXPECT_FALSE(Soldier(1).ready);
}

TEST(PointerClicks, LeftIsConfirmAndRightCancelElsewhere) {
  Session s;
  s.StartInPlayerPhase();
  // An enemy's reach: confirm has no rule there, cancel closes it.
  ClickSquare(s, 16, 12);
  ASSERT_EQ(SceneId, SceneEnemyReachView);
  Click(s, 300, 300);
  EXPECT_EQ(SceneId, SceneEnemyReachView);
  Click(s, 300, 300, Right);
  EXPECT_EQ(SceneId, ScenePlayerSelect);
  // End the turn by the system menu; a click on a banner is confirm, which
  // it has no use for.
  ClickSquare(s, 7, 7);
  ClickEntry(s, SystemMenuEntryBox(0));
  ASSERT_EQ(SceneId, SceneEnemyBanner);
  s.Run(3, {}, Holding(Left | Right));
  EXPECT_EQ(KeyHoldCounters[KeyZ], 3);
  EXPECT_EQ(KeyHoldCounters[KeyX], 3);
  EXPECT_EQ(SceneId, SceneEnemyBanner);
}

}  // namespace
