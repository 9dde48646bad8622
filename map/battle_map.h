// SPDX-License-Identifier: GPL-3.0-or-later
// The battlefield grid, its picture and the enemy target result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Direction digits, one per step: "1" up, "2" right, "3" down, "4" left.
using RouteString = std::string;

struct MapCell {
  std::int32_t cost = 0;
  std::uint8_t inMoveReach = 0;
  std::uint8_t inAttackReach = 0;
  RouteString moveRoute;
  RouteString attackRoute;
  // -1 empty, else the side of the unit standing here.
  std::int32_t occupant = -1;
};

struct BattleMap {
  std::int32_t viewColumn = 0;
  std::int32_t viewRow = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  int mapImage = -1;
  int reachFilters[2] = {-1, -1};
  std::int32_t targetColumn = -1;
  std::int32_t targetRow = -1;
  std::int32_t foeColumn = -1;
  std::int32_t foeRow = -1;
  // Indexed [column][row].
  std::vector<std::vector<MapCell>> columns;
};

extern BattleMap Map;

// Screen size of a square.
constexpr int SquareSize = 32;

inline MapCell& CellAt(int column, int row) { return Map.columns[column][row]; }
inline bool OnMap(int column, int row) {
  return column >= 0 && row >= 0 && column < Map.width && row < Map.height;
}

// Reads the map file and builds its grid in Map, keeping the text for
// LoadBattleMap: the game does this before its window opens, so that a
// refused map opens none. False, with problem naming the file and what is
// wrong, when the file cannot be read or is malformed; the game cannot
// start then.
bool ReadBattleMap(std::string& problem);
// A fresh Map: its pictures loaded, its grid built from the text the last
// ReadBattleMap kept, so a battle begun again starts on the same map.
// False, with problem, when no map was read.
bool LoadBattleMap(std::string& problem);
void ReleaseBattleMap();
void DrawBattlefield();
