// SPDX-License-Identifier: GPL-3.0-or-later
// The map file: a size line, then one line of movement costs per row.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "core/data_files.h"
#include "map/battle_map.h"

// Larger sizes are refused rather than allocated.
constexpr int MapSizeLimit = 1000;
// The view shows 20 x 15 squares; smaller maps are refused.
constexpr int MapMinWidth = 20;
constexpr int MapMinHeight = 15;

// One number of a line at pos: a decimal real truncated toward zero, then one
// separator skipped. Where no number stands, 0, and pos moves one character.
int ReadMapNumber(std::string_view line, std::size_t& pos);

// Fills width, height and the cells of map. A byte-order mark before the
// size is skipped. On refusal returns false with error naming the file, the
// line (from 1) and the problem; a column is counted from 1 as well.
bool ReadMapFile(std::istream& in, const char* fileName, BattleMap& map, std::string& error);
