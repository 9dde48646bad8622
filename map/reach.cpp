#include "map/reach.h"

namespace {

// The cell fields one kind of search owns; the other kind's are never touched.
struct ReachFields {
  std::uint8_t MapCell::*inReach;
  RouteString MapCell::*route;
};
constexpr ReachFields KindFields[2] = {
    {&MapCell::inMoveReach, &MapCell::moveRoute},
    {&MapCell::inAttackReach, &MapCell::attackRoute},
};

struct Step {
  int dColumn;
  int dRow;
  char digit;
};
// Indexed by direction − 1, in the order the search tries them.
constexpr Step Steps[4] = {{0, -1, '1'}, {1, 0, '2'}, {0, 1, '3'}, {-1, 0, '4'}};
// The step straight back, indexed by the arriving direction (0: none, at the start).
constexpr int StepBack[5] = {0, 3, 4, 1, 2};

struct Search {
  std::int32_t kind;
  std::int32_t side;
  ReachFields fields;
  // The route to the square being entered: each depth pushes its digit and
  // pops it on return, so one buffer serves the whole search.
  RouteString route;
};

void SpreadReach(Search& search, int column, int row, std::int32_t points, int direction);

void SpreadAround(Search& search, int column, int row, std::int32_t points, int direction) {
  for (int next = 1; next <= 4; ++next) {
    if (next == StepBack[direction]) continue;
    const Step& step = Steps[next - 1];
    search.route.push_back(step.digit);
    SpreadReach(search, column + step.dColumn, row + step.dRow, points, next);
    search.route.pop_back();
  }
}

// Every entered square costs at least 1, so the recursion is never deeper
// than the points the search started with.
void SpreadReach(Search& search, int column, int row, std::int32_t points, int direction) {
  if (!OnMap(column, row)) return;
  MapCell& cell = CellAt(column, row);
  // Only length counts, and an empty stored route counts as none.
  RouteString& stored = cell.*search.fields.route;
  if (!stored.empty() && search.route.size() > stored.size()) return;
  // A cost below 1 is refused by the loader; taken as 1 it can't loop forever.
  std::int32_t price = search.kind == ReachMove ? (cell.cost < 1 ? 1 : cell.cost) : 1;
  // Compared before subtracting, so a huge cost can't overflow.
  if (price > points) return;
  if (search.kind == ReachAttack || cell.occupant == -1) {
    cell.*search.fields.inReach = 1;
    stored = search.route;
  } else if (cell.occupant != search.side) {
    return;
  }
  SpreadAround(search, column, row, points - price, direction);
}

}  // namespace

void ComputeReach(std::int32_t points, std::int32_t column, std::int32_t row, std::int32_t kind,
                  std::int32_t side) {
  if (kind != ReachMove && kind != ReachAttack) return;
  const ReachFields fields = KindFields[kind];
  for (std::vector<MapCell>& cells : Map.columns) {
    for (MapCell& cell : cells) {
      cell.*fields.inReach = 0;
      (cell.*fields.route).clear();
    }
  }
  // No unit stands off the map; such a search leaves the marks cleared.
  if (!OnMap(column, row)) return;
  if (kind == ReachMove) {
    CellAt(column, row).inMoveReach = 1;
  }
  Search search{kind, side, fields, {}};
  search.route.reserve(16);
  SpreadAround(search, column, row, points, 0);
}

RouteString MoveRouteAt(std::int32_t column, std::int32_t row) {
  if (!OnMap(column, row)) return {};
  return CellAt(column, row).moveRoute;
}
