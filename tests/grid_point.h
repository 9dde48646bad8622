// SPDX-License-Identifier: GPL-3.0-or-later
// A square of the grid, as tests compare and print it.
#pragma once

#include <ostream>

struct Point {
  int column;
  int row;
  bool operator==(const Point&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.column << "," << p.row << ")";
}
