// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/danger_zone.h"

#include "map/reach.h"
#include "units/unit.h"

void ComputeDangerZone(std::vector<std::uint8_t>& danger) {
  // Each square starts at 0 and turns 1 only if some enemy covers it; nothing resets it between
  // enemies.
  danger.assign(static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height), 0);
  std::vector<std::uint8_t> reach;
  // The reach square itself and its four orthogonal neighbours, the squares a soldier could be
  // struck from.
  constexpr int Around[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (const Unit& enemy : EnemyRoster) {
    if (!enemy.alive) continue;
    ReachWithoutMarking(enemy.move, enemy.column, enemy.row, enemy.side, reach);
    for (int column = 0; column < Map.width; ++column) {
      for (int row = 0; row < Map.height; ++row) {
        if (reach[ReachIndex(column, row)] == 0) continue;
        for (const auto& [dColumn, dRow] : Around) {
          // At the map's rim OnMap drops neighbours that fall off the edge.
          if (OnMap(column + dColumn, row + dRow)) {
            danger[ReachIndex(column + dColumn, row + dRow)] = 1;
          }
        }
      }
    }
  }
}
