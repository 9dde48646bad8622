// SPDX-License-Identifier: GPL-3.0-or-later
// A square of the grid, as tests compare and print it, and the squares the
// map cursor and the view stand on.
#pragma once

#include <ostream>

#include "map/battle_map.h"
#include "map/cursor.h"

struct Point {
  int column;
  int row;
  bool operator==(const Point&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.column << "," << p.row << ")";
}

// The square the map cursor stands on.
inline Point CursorAt() { return {Cursor.column, Cursor.row}; }
// The square in the view's top left corner.
inline Point View() { return {Map.viewColumn, Map.viewRow}; }
