// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh map record of open ground (cost 1, nobody on it), view at (0, 0),
// for tests and benchmarks that work on the grid without a map file.
#pragma once

#include <vector>

#include "map/battle_map.h"

inline void MakeOpenGround(int width, int height) {
  Map = BattleMap{};
  Map.width = width;
  Map.height = height;
  Map.columns.assign(width, std::vector<MapCell>(height));
  for (auto& cells : Map.columns) {
    for (MapCell& cell : cells) cell.cost = 1;
  }
}
