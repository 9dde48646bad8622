// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/terrain.h"

#include <algorithm>
#include <cstring>

namespace {

// Each entry is a letter, its ground and its move cost. Mountain and water cost Impassable.
constexpr TerrainKind Kinds[] = {
    {'.', Ground::Plain, 1},
    {'+', Ground::Road, 1},
    {'T', Ground::Forest, 2},
    {'^', Ground::Hill, 3},
    {'M', Ground::Mountain, Impassable},
    {'~', Ground::Water, Impassable},
    {'=', Ground::Bridge, 1},
    {'_', Ground::Ford, 1},
};

// The battlefield, the single source for both the cost file and the map picture.
// Legend: . plain  + road  T forest  ^ hill  M mountain  ~ water  = bridge  _ ford.
// A river splits the field; the bridge (row 8) and the ford (row 17) are its only crossings.
constexpr const char* Rows[MapRows] = {
    "MMMMM^^TT...~~..TTT^MMMMM", "MMMM^^TTTT..~~...TT^^MMMM", "MMM^^.TTT...~~....TT.^MMM",
    "MM^^...T....~~.....T..^MM", "M^^.........~~..TT..TT^^M", "M^......TT..~~...T.TTT.^M",
    "^.....TTTT..~~......TT..M", "......TTT...~~..........M", "++++++++++++==+++.......^",
    ".....+....T.~~..+.TT..^^^", "....^+....TT~~..+.TT.^^^M", "...^^+......~~..+....^^MM",
    "..^^^+.....~~...+....^^MM", ".^^^.+TT...~~...+.....^MM", "..^..+TTT..~~..T+T...^^MM",
    ".....+TTTT.~~.TT+TT..^MMM", ".....+.TT..~~..T+T.....MM", ".....+++++.__+++++++....M",
    "~~...+.....T~~..+.......M", "~~~..+....TT~~..+..TT^^MM", "~~~~.+.....T~~..+..TT^MMM",
    "~~~~.+.....T~~..+...T.MMM", "~~~..+......~~..+...^^MMM", "~~...+......~~..+....^MMM",
};

// Returns nullptr for a letter not in Kinds.
const TerrainKind* FindKind(char letter) {
  for (const TerrainKind& k : Kinds) {
    if (k.letter == letter) {
      return &k;
    }
  }
  return nullptr;
}

// Out-of-range coordinates are clamped to the nearest edge square, so column -1 reads column 0. An
// unknown letter falls back to Kinds[0], plain ground.
const TerrainKind& KindAt(int col, int row) {
  col = std::clamp(col, 0, MapCols - 1);
  row = std::clamp(row, 0, MapRows - 1);
  const TerrainKind* k = FindKind(Rows[row][col]);
  return k != nullptr ? *k : Kinds[0];
}

}  // namespace

// Returns an empty string when the grid is sound, or else describes the first bad row or letter.
// Each row's length is checked before its columns are read, so a short row stops the scan before
// indexing past its end.
std::string TerrainProblem() {
  for (int row = 0; row < MapRows; ++row) {
    if (std::strlen(Rows[row]) != static_cast<size_t>(MapCols)) {
      return "terrain row " + std::to_string(row) + " is not " + std::to_string(MapCols) +
             " squares wide";
    }
    for (int col = 0; col < MapCols; ++col) {
      if (FindKind(Rows[row][col]) == nullptr) {
        return "unknown terrain letter at column " + std::to_string(col) + ", row " +
               std::to_string(row);
      }
    }
  }
  return {};
}

Ground GroundAt(int col, int row) { return KindAt(col, row).ground; }

int CostAt(int col, int row) { return KindAt(col, row).cost; }

// Bridge and ford count as wet along with open water.
bool IsWet(Ground g) { return g == Ground::Water || g == Ground::Bridge || g == Ground::Ford; }

std::string MapCostText() {
  // The first line is "columns,rows", followed by one line per row of comma-separated costs, with
  // Impassable written as its number.
  std::string text = std::to_string(MapCols) + "," + std::to_string(MapRows) + "\n";
  for (int row = 0; row < MapRows; ++row) {
    for (int col = 0; col < MapCols; ++col) {
      if (col > 0) {
        text += ',';
      }
      text += std::to_string(CostAt(col, row));
    }
    text += '\n';
  }
  return text;
}
