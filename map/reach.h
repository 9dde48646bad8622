// SPDX-License-Identifier: GPL-3.0-or-later
// Which squares a unit can move to or strike, and by which route.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/battle_map.h"

enum ReachKind : std::int32_t { ReachMove = 0, ReachAttack = 1 };

// points: movement points for ReachMove, attack range for ReachAttack.
// side: the searching unit's side; its own side's squares are passed, the
// other side's never entered (movement only).
void ComputeReach(std::int32_t points, std::int32_t column, std::int32_t row, std::int32_t kind,
                  std::int32_t side);
RouteString MoveRouteAt(std::int32_t column, std::int32_t row);

// A movement search as ComputeReach makes it, its squares kept apart in
// reached (one a square, at ReachIndex) and no cell touched, so the marks
// a scene shows stay as they are.
void ReachWithoutMarking(std::int32_t points, std::int32_t column, std::int32_t row,
                         std::int32_t side, std::vector<std::uint8_t>& reached);
inline std::size_t ReachIndex(int column, int row) {
  return static_cast<std::size_t>(column) * static_cast<std::size_t>(Map.height) +
         static_cast<std::size_t>(row);
}
