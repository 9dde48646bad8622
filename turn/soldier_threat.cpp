// SPDX-License-Identifier: GPL-3.0-or-later
#include "turn/soldier_threat.h"

#include <cstdint>
#include <cstdlib>

#include "map/reach.h"
#include "units/unit.h"

// For each living soldier, finds its movement reach without touching the cells' marks. It then
// sets the soldier's bit on every square within range, by column-plus-row distance, of any reached
// square. The field is taken as it stands now.
void ComputeSoldierThreat(std::vector<SoldierSet>& threat) {
  threat.assign(static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height), 0);
  std::vector<std::uint8_t> reach;
  for (int index = 0; index < PlayerCount; ++index) {
    const Unit& soldier = PlayerRoster[index];
    if (!soldier.alive) continue;
    ReachWithoutMarking(soldier.move, soldier.column, soldier.row, soldier.side, reach);
    const int range = soldier.range;
    for (int column = 0; column < Map.width; ++column) {
      for (int row = 0; row < Map.height; ++row) {
        if (reach[ReachIndex(column, row)] == 0) continue;
        // The squares of its attack reach from there: within range, not its own.
        for (int dColumn = -range; dColumn <= range; ++dColumn) {
          // The diamond narrows as the column offset grows. With range 2, dColumn -1 leaves across
          // 1, so dRow runs from -1 to 1.
          int across = range - std::abs(dColumn);
          for (int dRow = -across; dRow <= across; ++dRow) {
            if ((dColumn == 0 && dRow == 0) || !OnMap(column + dColumn, row + dRow)) continue;
            // Several soldiers threatening one square each add their own bit.
            threat[ReachIndex(column + dColumn, row + dRow)] |= SoldierBit(index);
          }
        }
      }
    }
  }
}
