// SPDX-License-Identifier: GPL-3.0-or-later
// The unit sprite sheets, for the map and for the status panel.
#pragma once

#include <string>
#include <vector>

#include "tools/gen/canvas.h"

struct UnitSheet {
  // Path below the data folder, from the game's catalogue.
  std::string file;
  Canvas sheet;
};

// Every unit sheet: 3 x 4 cells of 32 x 32, rows facing down, left, right and up, each a
// three-step walk; the "_1" twin of each is the status-panel figure with a light rim.
std::vector<UnitSheet> MakeUnitSheets();
// One 32 x 32 cell of a kind's sheet (kinds in file order 19, 37, 38, 83, 7, 6), for the title.
Canvas MakeUnitCell(int kindIndex, int row, int col);
