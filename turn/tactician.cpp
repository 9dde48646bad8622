// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/tactician.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>

#include "map/reach.h"
#include "turn/soldier_threat.h"

namespace {

// Wide enough for a way of any length over the dearest squares a map holds.
using WayCost = std::int64_t;
constexpr WayCost Unreached = INT64_MAX;

WayCost CostOf(int column, int row) {
  std::int32_t cost = CellAt(column, row).cost;
  // A cost below 1 is charged as 1. Every step then costs at least 1, which keeps the search's
  // costs growing.
  return cost < 1 ? 1 : cost;
}

bool HeldBySoldier(int column, int row) { return CellAt(column, row).occupant == SidePlayer; }

// For every square, what the cheapest way from it to a square beside a
// living soldier costs an enemy, which pays each square it enters and
// passes its own side but no soldier.
void MeasureWayToSoldiers(std::vector<WayCost>& way) {
  way.assign(static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height), Unreached);
  using Entry = std::pair<WayCost, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  for (const Unit& soldier : PlayerRoster) {
    if (!soldier.alive) continue;
    for (const Neighbour& n : FoeOrder) {
      int column = soldier.column + n.dColumn;
      int row = soldier.row + n.dRow;
      if (!OnMap(column, row) || HeldBySoldier(column, row)) continue;
      // Each free square beside a living soldier is a goal, and from a goal no further step is
      // needed.
      way[ReachIndex(column, row)] = 0;
      open.emplace(0, ReachIndex(column, row));
    }
  }
  while (!open.empty()) {
    auto [cost, at] = open.top();
    open.pop();
    // A square pushed again at a lower cost leaves its older entry queued. That stale entry is
    // skipped here.
    if (cost != way[at]) continue;
    // The index is decoded as column * height + row, the layout ReachIndex must use.
    int column = static_cast<int>(at / static_cast<std::size_t>(Map.height));
    int row = static_cast<int>(at % static_cast<std::size_t>(Map.height));
    // Stepping from a neighbour onto this square costs this square's cost.
    WayCost through = cost + CostOf(column, row);
    for (const Neighbour& n : FoeOrder) {
      int fromColumn = column + n.dColumn;
      int fromRow = row + n.dRow;
      if (!OnMap(fromColumn, fromRow) || HeldBySoldier(fromColumn, fromRow)) continue;
      std::size_t from = ReachIndex(fromColumn, fromRow);
      if (through < way[from]) {
        way[from] = through;
        open.emplace(through, from);
      }
    }
  }
}

}  // namespace

SoldierSet LivingSoldiers() {
  SoldierSet living = 0;
  for (int index = 0; index < PlayerCount; ++index) {
    // One bit per living soldier, at its roster index.
    if (PlayerRoster[index].alive) living |= SoldierBit(index);
  }
  return living;
}

// Copies the inMoveReach marks into a flat vector laid out like ReachWithoutMarking's output, so
// both feed the same code.
void MarkedMoveReach(std::vector<std::uint8_t>& reach) {
  reach.assign(static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height), 0);
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      reach[ReachIndex(column, row)] = CellAt(column, row).inMoveReach;
    }
  }
}

// A square beside several soldiers gives one option for each. The soldier's index is its offset in
// PlayerRoster.
void ListStrikeOptions(const std::vector<std::uint8_t>& reach, std::vector<StrikeOption>& options) {
  options.clear();
  for (int row = 0; row < Map.height; ++row) {
    for (int column = 0; column < Map.width; ++column) {
      if (reach[ReachIndex(column, row)] == 0) continue;
      for (const Neighbour& n : FoeOrder) {
        const Unit* foe = PlayerAt(column + n.dColumn, row + n.dRow);
        if (foe != nullptr) options.push_back({column, row, static_cast<int>(foe - PlayerRoster)});
      }
    }
  }
}

int OptionScore(const Unit& enemy, const StrikeOption& option, int hp, SoldierSet standing,
                const std::vector<SoldierSet>& threat) {
  // Only soldiers in standing count as threats from the square the enemy would end on.
  SoldierSet threatening = threat[ReachIndex(option.column, option.row)] & standing;
  return Score(StrikeTerms(enemy, option.soldier, hp, threatening));
}

EnemyChoice AdvanceChoice(const Unit& enemy, const std::vector<std::uint8_t>& reach) {
  std::vector<WayCost> way;
  MeasureWayToSoldiers(way);
  int bestColumn = enemy.column;
  int bestRow = enemy.row;
  // Starts from the way cost of the enemy's own square. A square is taken only if strictly
  // cheaper, and the first in reading order keeps a tie. When no way reaches a soldier at all, the
  // enemy stays.
  WayCost best =
      OnMap(enemy.column, enemy.row) ? way[ReachIndex(enemy.column, enemy.row)] : Unreached;
  for (int row = 0; row < Map.height; ++row) {
    for (int column = 0; column < Map.width; ++column) {
      std::size_t at = ReachIndex(column, row);
      if (reach[at] != 0 && way[at] < best) {
        best = way[at];
        bestColumn = column;
        bestRow = row;
      }
    }
  }
  // Ending where it stands counts as no move.
  if (bestColumn == enemy.column && bestRow == enemy.row) return {};
  // A target of -1, -1 means a move with no strike.
  return {bestColumn, bestRow, -1, -1};
}

EnemyChoice TacticianChoice(const Unit& enemy) {
  std::vector<std::uint8_t> reach;
  MarkedMoveReach(reach);
  std::vector<StrikeOption> options;
  ListStrikeOptions(reach, options);
  if (options.empty()) return AdvanceChoice(enemy, reach);
  std::vector<SoldierSet> threat;
  ComputeSoldierThreat(threat);
  SoldierSet standing = LivingSoldiers();
  const StrikeOption* best = nullptr;
  int bestScore = INT_MIN;
  for (const StrikeOption& option : options) {
    // The soldier's current hp is used here. The hp parameter lets another planner pass the hp
    // that earlier planned strikes would leave.
    int score = OptionScore(enemy, option, PlayerRoster[option.soldier].hp, standing, threat);
    // Strictly better only: the first in reading order keeps a tie.
    if (score > bestScore) {
      bestScore = score;
      best = &option;
    }
  }
  // The chosen soldier's own square is returned as the target.
  const Unit& foe = PlayerRoster[best->soldier];
  return {best->column, best->row, foe.column, foe.row};
}
