// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "map/battle_map.h"
#include "testsupport/open_ground.h"

namespace {

using Square = std::pair<int, int>;
// Marked squares of one kind with their routes, keyed (column, row).
using MarkedSquares = std::map<Square, std::string>;

// Costs given row by row.
void CostGround(const std::vector<std::vector<int>>& rows) {
  // The number of rows gives the height and the first row's length gives the width, so rows must
  // not be empty and every row needs that length; costs read rows[row][column], while CellAt takes
  // (column, row).
  MakeOpenGround(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int row = 0; row < Map.height; ++row) {
    for (int column = 0; column < Map.width; ++column) CellAt(column, row).cost = rows[row][column];
  }
}

// Reads back one kind of mark; an unmarked square must keep an empty route, which catches routes
// left over from earlier searches.
MarkedSquares MarksOf(int kind) {
  MarkedSquares marks;
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      const MapCell& cell = CellAt(column, row);
      bool in = kind == ReachMove ? cell.inMoveReach : cell.inAttackReach;
      const std::string& route = kind == ReachMove ? cell.moveRoute : cell.attackRoute;
      if (in) {
        marks[{column, row}] = route;
      } else {
        EXPECT_EQ(route, "") << "unmarked square keeps a route at " << column << "," << row;
      }
    }
  }
  return marks;
}

// A searcher of side 0 standing on its start square, as in play.
MarkedSquares Search(int points, Square start, int kind, int side = 0) {
  // The start square holds the searcher's own side, so movement passes it without blocking.
  CellAt(start.first, start.second).occupant = side;
  ComputeReach(points, start.first, start.second, kind, side);
  return MarksOf(kind);
}

// Routes use 1 up, 2 right, 3 down and 4 left. Where two routes of equal length reach a square,
// the one explored last stays, so (2, 2) keeps "41" over "14" and (4, 2) keeps "21" over "12".
const MarkedSquares TwoStepDiamond = {
    {{3, 2}, "1"}, {{3, 1}, "11"}, {{4, 3}, "2"},  {{5, 3}, "22"}, {{3, 4}, "3"},  {{3, 5}, "33"},
    {{2, 3}, "4"}, {{1, 3}, "44"}, {{2, 2}, "41"}, {{4, 2}, "21"}, {{2, 4}, "43"}, {{4, 4}, "32"},
};

bool Has(const MarkedSquares& marks, int column, int row) {
  return marks.count({column, row}) == 1;
}

// The route of a marked square; "unmarked" for a square not marked.
std::string RouteOf(const MarkedSquares& marks, int column, int row) {
  // The sentinel differs from "", which is the route of the start square.
  auto found = marks.find({column, row});
  return found == marks.end() ? "unmarked" : found->second;
}

// Takes the marks by value so the shared constant stays untouched.
MarkedSquares With(MarkedSquares marks, Square square, const std::string& route) {
  marks[square] = route;
  return marks;
}

TEST(ReachSearch, OpenGroundMarksTheDiamondWithItsRoutes) {
  struct Case {
    const char* name;
    int kind;
    int points;
    MarkedSquares expected;
  };
  // Movement marks its start with an empty route; attack marks only the twelve squares around it.
  const Case cases[] = {
      {"movement 2 keeps its own square", ReachMove, 2, With(TwoStepDiamond, {3, 3}, "")},
      {"attack 2 leaves its own square", ReachAttack, 2, TwoStepDiamond},
  };
  for (const Case& c : cases) {
    // Two map sizes show that the result does not depend on edges far from the start.
    for (Square size : {Square{7, 7}, Square{12, 9}}) {
      MakeOpenGround(size.first, size.second);
      EXPECT_EQ(Search(c.points, {3, 3}, c.kind), c.expected) << c.name;
    }
  }
}

TEST(ReachSearch, AttackFourReachesItsOwnSquareByTheLastLoop) {
  MakeOpenGround(10, 10);
  // With four points the attack returns to its start by a four-step loop: down, left, up, right.
  // No two-step loop exists, because a step never reverses the one before.
  MarkedSquares marks = Search(4, {3, 3}, ReachAttack);
  ASSERT_TRUE(Has(marks, 3, 3));
  EXPECT_EQ(RouteOf(marks, 3, 3), "3412");
  // Every square within four steps, clipped by the top and left edges.
  int inBall = 0;
  // Each route is a shortest one, so its length equals the distance. The start (3, 3) sits three
  // squares from the top and left edges, so the ball of distance 4 is clipped there.
  for (auto& [square, route] : marks) {
    int distance = std::abs(square.first - 3) + std::abs(square.second - 3);
    EXPECT_LE(distance, 4);
    if (square != Square{3, 3}) {
      EXPECT_EQ(static_cast<int>(route.size()), distance);
    }
    ++inBall;
  }
  int expected = 0;
  for (int column = 0; column < 10; ++column) {
    for (int row = 0; row < 10; ++row) expected += std::abs(column - 3) + std::abs(row - 3) <= 4;
  }
  EXPECT_EQ(inBall, expected);
}

TEST(ReachSearch, OwnSideIsPassedOtherSideBlocks) {
  MakeOpenGround(7, 7);
  // The own side stands at (4, 3) and the other side at (2, 3).
  CellAt(4, 3).occupant = 0;
  CellAt(2, 3).occupant = 1;
  MarkedSquares marks = Search(2, {3, 3}, ReachMove);
  EXPECT_FALSE(Has(marks, 4, 3));
  // (4, 3) is passed unmarked, so (5, 3) is reached. (2, 3) blocks, so (1, 3) is lost and (2, 2)
  // and (2, 4) are reached from above and below. The 13-square diamond less (4, 3), (2, 3) and (1,
  // 3) leaves 10.
  EXPECT_EQ(RouteOf(marks, 5, 3), "22");
  EXPECT_FALSE(Has(marks, 2, 3));
  EXPECT_FALSE(Has(marks, 1, 3));
  EXPECT_EQ(RouteOf(marks, 2, 2), "14");
  EXPECT_EQ(RouteOf(marks, 2, 4), "34");
  EXPECT_EQ(RouteOf(marks, 3, 3), "");
  EXPECT_EQ(marks.size(), 10u);

  // The same squares seen by the other side: the roles swap.
  MakeOpenGround(7, 7);
  CellAt(4, 3).occupant = 0;
  CellAt(2, 3).occupant = 1;
  // Search puts side 1 on the start, so (2, 3) is now passed and (4, 3) blocks.
  marks = Search(2, {3, 3}, ReachMove, 1);
  EXPECT_FALSE(Has(marks, 4, 3));
  EXPECT_FALSE(Has(marks, 5, 3));
  EXPECT_FALSE(Has(marks, 2, 3));
  EXPECT_EQ(RouteOf(marks, 1, 3), "44");

  // Attack ignores who stands where.
  MakeOpenGround(7, 7);
  CellAt(4, 3).occupant = 0;
  CellAt(2, 3).occupant = 1;
  EXPECT_EQ(Search(2, {3, 3}, ReachAttack), TwoStepDiamond);
}

TEST(ReachSearch, ShortRouteThroughCostlySquaresCutsOffLongerOnes) {
  // The map is 4 columns by 2 rows with 5 points. (2, 0) by "22" costs 4 + 1 = 5, all the points.
  // A cheaper route of cost 4 along row 1 and then up is longer, so the square keeps the shorter
  // route and nothing spreads from it. (3, 0) stays unmarked even though a five-point route to it
  // exists. The start square's cost is never paid.
  CostGround({{1, 4, 1, 1}, {1, 1, 1, 9}});
  MarkedSquares expected = {{{0, 0}, ""},  {{1, 0}, "2"},  {{2, 0}, "22"},
                            {{0, 1}, "3"}, {{1, 1}, "32"}, {{2, 1}, "322"}};
  EXPECT_EQ(Search(5, {0, 0}, ReachMove), expected);
}

TEST(ReachSearch, CostsBlockMovementOnlyAndCostsBelowOneCountAsOne) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> costs;
    int kind;
    MarkedSquares expected;
  };
  // A cost of 99 exceeds any points. Attack pays 1 per step and leaves its start out. A cost of 2
  // at (1, 0) uses both points. Costs of 0 or below are paid as 1, so two points still stop at (2,
  // 0).
  const Case cases[] = {
      {"impassable square is not entered", {{1, 99, 1}}, ReachMove, {{{0, 0}, ""}}},
      {"attack ignores costs", {{1, 99, 1}}, ReachAttack, {{{1, 0}, "2"}, {{2, 0}, "22"}}},
      {"cost 2 takes both points", {{1, 2, 1}}, ReachMove, {{{0, 0}, ""}, {{1, 0}, "2"}}},
      {"cost 0 is paid as 1",
       {{1, 0, 0, 0}},
       ReachMove,
       {{{0, 0}, ""}, {{1, 0}, "2"}, {{2, 0}, "22"}}},
      {"negative cost is paid as 1",
       {{-5, -5, -5}},
       ReachMove,
       {{{0, 0}, ""}, {{1, 0}, "2"}, {{2, 0}, "22"}}},
  };
  for (const Case& c : cases) {
    CostGround(c.costs);
    EXPECT_EQ(Search(2, {0, 0}, c.kind), c.expected) << c.name;
  }
}

TEST(ReachSearch, CornersAndTinyMapsStayOnTheGrid) {
  struct Case {
    Square size;
    Square start;
    std::size_t moveMarks;
    std::size_t attackMarks;
  };
  // From a corner, two points reach five squares, plus the start for movement, giving 6 and 5. A
  // 1×1 map marks only the start for movement and nothing for attack.
  const Case cases[] = {
      {{7, 7}, {0, 0}, 6, 5}, {{7, 7}, {6, 6}, 6, 5}, {{7, 7}, {6, 0}, 6, 5},
      {{1, 1}, {0, 0}, 1, 0}, {{1, 3}, {0, 0}, 3, 2}, {{2, 2}, {0, 0}, 4, 3},
  };
  for (const Case& c : cases) {
    MakeOpenGround(c.size.first, c.size.second);
    EXPECT_EQ(Search(2, c.start, ReachMove).size(), c.moveMarks);
    EXPECT_EQ(Search(2, c.start, ReachAttack).size(), c.attackMarks);
  }
  // A start off the grid or negative points touch nothing outside it.
  MakeOpenGround(3, 3);
  // The first search marks all nine squares; the off-grid search then clears them and marks
  // nothing.
  EXPECT_TRUE(Search(2, {1, 1}, ReachMove).size() == 9u);
  ComputeReach(2, -1, 1, ReachMove, 0);
  EXPECT_TRUE(MarksOf(ReachMove).empty());
  // Negative points still mark the start, which movement always does.
  EXPECT_EQ(Search(-3, {1, 1}, ReachMove), (MarkedSquares{{{1, 1}, ""}}));
  // Routes off the grid read as empty.
  EXPECT_EQ(MoveRouteAt(-1, 0), "");
  EXPECT_EQ(MoveRouteAt(3, 0), "");
}

TEST(ReachSearch, EachKindClearsOnlyItsOwnMarks) {
  MakeOpenGround(12, 12);
  // Attack marks and then movement marks are made from (3, 3); freeing (3, 3) leaves only the next
  // searcher on the map.
  MarkedSquares attack = Search(2, {3, 3}, ReachAttack);
  Search(2, {3, 3}, ReachMove);
  CellAt(3, 3).occupant = -1;
  // A new movement search clears the old movement marks, (3, 2) among them, but leaves every
  // attack mark.
  MarkedSquares second = Search(1, {8, 8}, ReachMove);
  EXPECT_EQ(second, (MarkedSquares{
                        {{8, 8}, ""}, {{8, 7}, "1"}, {{9, 8}, "2"}, {{8, 9}, "3"}, {{7, 8}, "4"}}));
  EXPECT_EQ(MarksOf(ReachAttack), attack);
  EXPECT_EQ(MoveRouteAt(9, 8), "2");
  EXPECT_EQ(MoveRouteAt(3, 2), "");

  // An attack search likewise leaves the movement marks from (8, 8).
  Search(1, {3, 3}, ReachAttack);
  EXPECT_EQ(MarksOf(ReachMove), second);
}

// The search as worded, one string per step, run on its own copy of the marks.
struct ReferenceCell {
  bool in = false;
  std::string route;
};
using ReferenceGrid = std::vector<std::vector<ReferenceCell>>;

// Spreads depth-first in the order up, right, down, left, one recursion per step, carrying the
// route as a string. A square is pruned only when it already holds a strictly shorter route, so
// equal lengths overwrite and the last one explored wins; costs play no part in that choice.
void ReferenceSpread(ReferenceGrid& grid, int column, int row, int points, int direction,
                     std::string route, int kind, int side) {
  if (column < 0 || row < 0 || column >= Map.width || row >= Map.height) return;
  ReferenceCell& mark = grid[column][row];
  if (!mark.route.empty() && route.size() > mark.route.size()) return;
  const MapCell& cell = CellAt(column, row);
  // Movement pays the square's cost raised to at least 1, and attack always pays 1; below zero the
  // step is not taken.
  int remaining = points - (kind == ReachMove ? std::max(cell.cost, 1) : 1);
  if (remaining < 0) return;
  // Attack marks any square. Movement marks only empty squares, passes its own side unmarked and
  // stops at the other side.
  if (kind == ReachAttack || cell.occupant == -1) {
    mark.in = true;
    mark.route = route;
  } else if (cell.occupant != side) {
    return;
  }
  // No step reverses the one before.
  if (direction != 3) ReferenceSpread(grid, column, row - 1, remaining, 1, route + "1", kind, side);
  if (direction != 4) ReferenceSpread(grid, column + 1, row, remaining, 2, route + "2", kind, side);
  if (direction != 1) ReferenceSpread(grid, column, row + 1, remaining, 3, route + "3", kind, side);
  if (direction != 2) ReferenceSpread(grid, column - 1, row, remaining, 4, route + "4", kind, side);
}

MarkedSquares ReferenceReach(int points, int column, int row, int kind, int side) {
  // Indexed [column][row], like Map.columns. Only movement marks the start, with an empty route,
  // and the start's own cost is never paid.
  ReferenceGrid grid(Map.width, std::vector<ReferenceCell>(Map.height));
  if (kind == ReachMove) grid[column][row].in = true;
  ReferenceSpread(grid, column, row - 1, points, 1, "1", kind, side);
  ReferenceSpread(grid, column + 1, row, points, 2, "2", kind, side);
  ReferenceSpread(grid, column, row + 1, points, 3, "3", kind, side);
  ReferenceSpread(grid, column - 1, row, points, 4, "4", kind, side);
  MarkedSquares marks;
  for (int c = 0; c < Map.width; ++c) {
    for (int r = 0; r < Map.height; ++r) {
      if (grid[c][r].in) marks[{c, r}] = grid[c][r].route;
    }
  }
  return marks;
}

// Walks a route from the start; false when it leaves the grid, enters the
// other side, or costs more than the points.
bool RouteHolds(const std::string& route, Square start, Square end, int points, int kind,
                int side) {
  // Offsets are indexed by route digit, and entry 0 is unused.
  constexpr int dColumn[] = {0, 0, 1, 0, -1};
  constexpr int dRow[] = {0, -1, 0, 1, 0};
  int column = start.first;
  int row = start.second;
  int spent = 0;
  for (char digit : route) {
    column += dColumn[digit - '0'];
    row += dRow[digit - '0'];
    if (!OnMap(column, row)) return false;
    const MapCell& cell = CellAt(column, row);
    // A route may pass through its own side but not through the other side.
    if (kind == ReachMove && cell.occupant != -1 && cell.occupant != side) return false;
    // Raw costs are summed; the property maps use only costs of 1 or more, and for those this
    // equals the cost the search pays.
    spent += kind == ReachMove ? cell.cost : 1;
  }
  return spent <= points && Square{column, row} == end;
}

TEST(ReachProperty, RandomMapsMatchTheWordedSearchAndEveryRouteHolds) {
  // Repeated entries weight costs toward 1 and occupants toward empty; 99 is never affordable with
  // at most 7 points.
  const int costs[] = {1, 1, 1, 1, 2, 3, 99};
  const int occupants[] = {-1, -1, -1, -1, -1, -1, -1, 0, 0, 1};
  for (unsigned seed = 1; seed <= 600; ++seed) {
    std::mt19937 random(seed);
    auto pick = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    MakeOpenGround(pick(1, 11), pick(1, 11));
    for (auto& cells : Map.columns) {
      for (MapCell& cell : cells) {
        cell.cost = costs[pick(0, 6)];
        cell.occupant = occupants[pick(0, 9)];
      }
    }
    Square start{pick(0, Map.width - 1), pick(0, Map.height - 1)};
    int kind = pick(0, 1);
    int side = pick(0, 1);
    int points = pick(0, 7);
    // Mostly the searcher itself on its square; sometimes an empty one.
    CellAt(start.first, start.second).occupant = pick(0, 4) == 0 ? -1 : side;
    ComputeReach(points, start.first, start.second, kind, side);
    MarkedSquares marks = MarksOf(kind);
    // This check is fatal, since the later checks read marks that must already match the
    // reference.
    ASSERT_EQ(marks, ReferenceReach(points, start.first, start.second, kind, side))
        << "seed " << seed;
    for (const auto& [square, route] : marks) {
      EXPECT_TRUE(RouteHolds(route, start, square, points, kind, side)) << "seed " << seed;
      // Apart from the start, movement only ever marks empty squares.
      if (kind == ReachMove && square != start) {
        EXPECT_EQ(CellAt(square.first, square.second).occupant, -1);
      }
    }
    // All costs 1 and nobody about: the movement reach is the Manhattan ball.
    MakeOpenGround(Map.width, Map.height);
    marks = Search(points, start, ReachMove);
    std::size_t ball = 0;
    for (int c = 0; c < Map.width; ++c) {
      for (int r = 0; r < Map.height; ++r) {
        bool inside = std::abs(c - start.first) + std::abs(r - start.second) <= points;
        ball += inside;
        EXPECT_EQ(marks.count({c, r}) == 1, inside) << "seed " << seed;
      }
    }
    EXPECT_EQ(marks.size(), ball);
  }
}

TEST(ReachLarge, ThousandSquareMapEndsWithExactCounts) {
  MakeOpenGround(1000, 1000);
  struct Case {
    Square start;
    int kind;
    int points;
    std::size_t marked;
  };
  // Counts on open ground: movement 6 in the middle gives 2·6·7 + 1 = 85. Attack 2 is the
  // 13-square diamond less the start, 12. A corner cuts movement 6 to 7·8/2 = 28 and attack 2 to
  // 5. An edge keeps 13 + 11 + 9 + 7 + 5 + 3 + 1 = 49.
  const Case cases[] = {
      {{500, 500}, ReachMove, 6, 85}, {{500, 500}, ReachAttack, 2, 12},
      {{0, 0}, ReachMove, 6, 28},     {{999, 999}, ReachMove, 6, 28},
      {{0, 999}, ReachMove, 6, 28},   {{999, 0}, ReachAttack, 2, 5},
      {{0, 500}, ReachMove, 6, 49},
  };
  for (const Case& c : cases) {
    std::size_t marked = 0;
    // The occupant is set before each case and cleared after it, so later searches see no stray
    // searcher; each search clears earlier marks of its kind, so only this case's marks are
    // counted.
    CellAt(c.start.first, c.start.second).occupant = 0;
    ComputeReach(c.points, c.start.first, c.start.second, c.kind, 0);
    for (auto& cells : Map.columns) {
      for (MapCell& cell : cells)
        marked += c.kind == ReachMove ? cell.inMoveReach : cell.inAttackReach;
    }
    EXPECT_EQ(marked, c.marked) << c.start.first << "," << c.start.second;
    CellAt(c.start.first, c.start.second).occupant = -1;
  }
}

}  // namespace
