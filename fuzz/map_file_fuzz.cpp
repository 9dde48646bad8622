// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes as a map file, and each of their lines
// as a row of numbers. Any breach of the reader's promises aborts, so the
// fuzzer keeps the input as a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_file.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "map_file_fuzz: broken: %s\n", what);
  std::abort();
}

// The lines as ReadMapFile sees them: getline, then one trailing CR dropped,
// and a byte-order mark before the first line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lines.empty() && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    lines.push_back(line);
  }
  return lines;
}

// Every call must move forward while inside the line, and never past the
// one separator after the line's end; past the end it must stay put.
void CheckNumberWalk(std::string_view line) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t before = pos;
    ReadMapNumber(line, pos);
    Require(pos > before, "ReadMapNumber made no progress");
    Require(pos <= line.size() + 1, "ReadMapNumber ran past the line");
  }
  std::size_t end = pos;
  Require(ReadMapNumber(line, pos) == 0, "ReadMapNumber read a number past the end");
  Require(pos == end, "ReadMapNumber moved past the end");
}

std::vector<int> ReadCosts(std::string_view line, int count) {
  std::vector<int> costs;
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) costs.push_back(ReadMapNumber(line, pos));
  return costs;
}

// An accepted map must hold exactly what the number rules give for each row
// line, the last row line standing in for missing ones.
void CheckAcceptedMap(const BattleMap& map, const std::vector<std::string>& lines) {
  Require(!lines.empty(), "accepted without a size line");
  Require(map.width >= MapMinWidth && map.width <= MapSizeLimit, "width out of range");
  Require(map.height >= MapMinHeight && map.height <= MapSizeLimit, "height out of range");
  std::vector<int> size = ReadCosts(lines[0], 2);
  Require(size[0] == map.width && size[1] == map.height, "size differs from the size line");
  Require(map.columns.size() == static_cast<std::size_t>(map.width), "column count");
  for (const std::vector<MapCell>& column : map.columns) {
    Require(column.size() == static_cast<std::size_t>(map.height), "column height");
  }
  Require(lines.size() >= 2, "accepted without a row line");
  for (int row = 0; row < map.height; ++row) {
    std::size_t source = std::min<std::size_t>(static_cast<std::size_t>(row) + 1, lines.size() - 1);
    std::vector<int> costs = ReadCosts(lines[source], map.width);
    for (int column = 0; column < map.width; ++column) {
      const MapCell& cell = map.columns[column][row];
      Require(cell.cost >= 1, "a cost below 1");
      Require(cell.cost == costs[column], "a cost differs from its row line");
      Require(cell.occupant == -1, "a cell starts occupied");
      Require(cell.inMoveReach == 0 && cell.inAttackReach == 0, "a cell starts in reach");
      Require(cell.moveRoute.empty() && cell.attackRoute.empty(), "a cell starts with a route");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines = SplitLines(text);
  for (const std::string& line : lines) CheckNumberWalk(line);

  std::istringstream in(text);
  BattleMap map;
  std::string error;
  if (ReadMapFile(in, "fuzz.txt", map, error)) {
    CheckAcceptedMap(map, lines);
  } else {
    Require(error.rfind("fuzz.txt:", 0) == 0, "a refusal without the file name");
  }
  return 0;
}
