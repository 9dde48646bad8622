// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/reach.h"

namespace {

struct Step {
  int dColumn;
  int dRow;
  char digit;
};
// Indexed by direction − 1, in the order the search tries them.
constexpr Step Steps[4] = {{0, -1, '1'}, {1, 0, '2'}, {0, 1, '3'}, {-1, 0, '4'}};
// The step straight back, indexed by the arriving direction (0: none, at the start).
constexpr int StepBack[5] = {0, 3, 4, 1, 2};

// The marks of one kind of search in the cells themselves; the other
// kind's fields are never touched. The route to the square being entered
// is one buffer: each depth pushes its digit and pops it on return.
struct CellMarks {
  std::uint8_t MapCell::*inReach;
  RouteString MapCell::*route;
  RouteString path;

  void Push(char digit) { path.push_back(digit); }
  void Pop() { path.pop_back(); }
  std::size_t Depth() const { return path.size(); }
  // Only length counts, and an empty stored route counts as none.
  std::size_t StoredLength(const MapCell& cell, int, int) const { return (cell.*route).size(); }
  void Mark(MapCell& cell, int, int) {
    cell.*inReach = 1;
    cell.*route = path;
  }
};
constexpr std::uint8_t MapCell::*InReach[2] = {&MapCell::inMoveReach, &MapCell::inAttackReach};
constexpr RouteString MapCell::*Routes[2] = {&MapCell::moveRoute, &MapCell::attackRoute};

// The same marks kept apart, by square: a route's length is all the
// search compares, so no route is spelt out.
struct SquareMarks {
  std::vector<std::uint8_t>& reached;
  std::vector<std::uint16_t> lengths;
  std::size_t depth = 0;

  void Push(char) { ++depth; }
  void Pop() { --depth; }
  std::size_t Depth() const { return depth; }
  std::size_t StoredLength(const MapCell&, int column, int row) const {
    return lengths[ReachIndex(column, row)];
  }
  void Mark(MapCell&, int column, int row) {
    reached[ReachIndex(column, row)] = 1;
    lengths[ReachIndex(column, row)] = static_cast<std::uint16_t>(depth);
  }
};

template <class Marks>
struct Search {
  std::int32_t kind;
  std::int32_t side;
  Marks& marks;
};

template <class Marks>
void SpreadReach(Search<Marks>& search, int column, int row, std::int32_t points, int direction);

template <class Marks>
void SpreadAround(Search<Marks>& search, int column, int row, std::int32_t points, int direction) {
  for (int next = 1; next <= 4; ++next) {
    if (next == StepBack[direction]) continue;
    const Step& step = Steps[next - 1];
    search.marks.Push(step.digit);
    SpreadReach(search, column + step.dColumn, row + step.dRow, points, next);
    search.marks.Pop();
  }
}

// Every entered square costs at least 1, so the recursion is never deeper
// than the points the search started with.
template <class Marks>
void SpreadReach(Search<Marks>& search, int column, int row, std::int32_t points, int direction) {
  if (!OnMap(column, row)) return;
  MapCell& cell = CellAt(column, row);
  std::size_t stored = search.marks.StoredLength(cell, column, row);
  if (stored != 0 && search.marks.Depth() > stored) return;
  // A cost below 1 is refused by the loader; taken as 1 it can't loop forever.
  std::int32_t price = search.kind == ReachMove ? (cell.cost < 1 ? 1 : cell.cost) : 1;
  // Compared before subtracting, so a huge cost can't overflow.
  if (price > points) return;
  if (search.kind == ReachAttack || cell.occupant == -1) {
    search.marks.Mark(cell, column, row);
  } else if (cell.occupant != search.side) {
    return;
  }
  SpreadAround(search, column, row, points - price, direction);
}

}  // namespace

void ComputeReach(std::int32_t points, std::int32_t column, std::int32_t row, std::int32_t kind,
                  std::int32_t side) {
  if (kind != ReachMove && kind != ReachAttack) return;
  CellMarks marks{InReach[kind], Routes[kind], {}};
  for (std::vector<MapCell>& cells : Map.columns) {
    for (MapCell& cell : cells) {
      cell.*marks.inReach = 0;
      (cell.*marks.route).clear();
    }
  }
  // No unit stands off the map; such a search leaves the marks cleared.
  if (!OnMap(column, row)) return;
  if (kind == ReachMove) {
    CellAt(column, row).inMoveReach = 1;
  }
  marks.path.reserve(16);
  Search<CellMarks> search{kind, side, marks};
  SpreadAround(search, column, row, points, 0);
}

void ReachWithoutMarking(std::int32_t points, std::int32_t column, std::int32_t row,
                         std::int32_t side, std::vector<std::uint8_t>& reached) {
  std::size_t squares = static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height);
  reached.assign(squares, 0);
  if (!OnMap(column, row)) return;
  SquareMarks marks{reached, std::vector<std::uint16_t>(squares, 0)};
  reached[ReachIndex(column, row)] = 1;
  Search<SquareMarks> search{ReachMove, side, marks};
  SpreadAround(search, column, row, points, 0);
}

RouteString MoveRouteAt(std::int32_t column, std::int32_t row) {
  if (!OnMap(column, row)) return {};
  return CellAt(column, row).moveRoute;
}
