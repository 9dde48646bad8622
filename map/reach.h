// Which squares a unit can move to or strike, and by which route.
#pragma once

#include <cstdint>

#include "map/battle_map.h"

enum ReachKind : std::int32_t { ReachMove = 0, ReachAttack = 1 };

// points: movement points for ReachMove, attack range for ReachAttack.
// side: the searching unit's side; its own side's squares are passed, the
// other side's never entered (movement only).
void ComputeReach(std::int32_t points, std::int32_t column, std::int32_t row, std::int32_t kind,
                  std::int32_t side);
RouteString MoveRouteAt(std::int32_t column, std::int32_t row);
