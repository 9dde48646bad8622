// SPDX-License-Identifier: GPL-3.0-or-later
// The battlefield as a character grid: the one source of both the cost file
// and the map picture.
#pragma once

#include <string>

#include "core/data_files.h"

constexpr int MapCols = FieldColumns;
constexpr int MapRows = FieldRows;
constexpr int Square = 32;
constexpr int Impassable = 99;

enum class Ground { Plain, Road, Forest, Hill, Mountain, Water, Bridge, Ford };

struct TerrainKind {
  char letter;
  Ground ground;
  int cost;
};

// Empty when the grid is well formed, otherwise what is wrong with it.
std::string TerrainProblem();
// Squares outside the field repeat the nearest edge square, so borders draw seamlessly.
Ground GroundAt(int col, int row);
int CostAt(int col, int row);
bool IsWet(Ground g);
// The movement-cost file read by the game: "25,24" then one line of costs per row.
std::string MapCostText();
