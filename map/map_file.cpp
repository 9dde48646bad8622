// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_file.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
static bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Length of the decimal real at start (sign, digits, fraction, exponent),
// 0 where none stands. Hex, "inf" and "nan" are not numbers here.
static std::size_t DecimalLength(std::string_view text, std::size_t start) {
  std::size_t p = start;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
  std::size_t digits = 0;
  while (p < text.size() && IsDigit(text[p])) ++p, ++digits;
  if (p < text.size() && text[p] == '.') {
    std::size_t q = p + 1;
    std::size_t fraction = 0;
    while (q < text.size() && IsDigit(text[q])) ++q, ++fraction;
    if (digits + fraction > 0) p = q, digits += fraction;
  }
  if (digits == 0) return 0;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    std::size_t q = p + 1;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
    std::size_t exponent = 0;
    while (q < text.size() && IsDigit(text[q])) ++q, ++exponent;
    if (exponent > 0) p = q;
  }
  return p - start;
}

// Truncation toward zero, held within the range of the cost field.
static int TruncateToInt(double value) {
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (!(value >= low)) return std::numeric_limits<std::int32_t>::min();
  if (value > high) return std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::trunc(value));
}

int ReadMapNumber(std::string_view line, std::size_t& pos) {
  // Past the line's end there is nothing to read or skip.
  if (pos >= line.size()) return 0;
  std::size_t start = pos;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t length = DecimalLength(line, start);
  if (length == 0) {
    ++pos;
    return 0;
  }
  std::string number(line.substr(start, length));
  int value = TruncateToInt(std::strtod(number.c_str(), nullptr));
  // The separator, or the line end after the last number.
  pos = start + length + 1;
  return value;
}

// A read at the end of the file leaves line as it was.
static bool ReadLine(std::istream& in, std::string& line) {
  std::string next;
  if (!std::getline(in, next)) return false;
  if (!next.empty() && next.back() == '\r') next.pop_back();
  line = std::move(next);
  return true;
}

static std::string Problem(const char* fileName, int lineNumber, const std::string& what) {
  return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what;
}

static bool SizeAllowed(int width, int height) {
  return width >= MapMinWidth && height >= MapMinHeight && width <= MapSizeLimit &&
         height <= MapSizeLimit;
}

bool ReadMapFile(std::istream& in, const char* fileName, BattleMap& map, std::string& error) {
  std::string line;
  if (!ReadLine(in, line)) {
    error = Problem(fileName, 1, "no size line");
    return false;
  }
  // Editors on some systems open a UTF-8 file with a byte-order mark.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (line.starts_with(ByteOrderMark)) line.erase(0, ByteOrderMark.size());
  std::size_t pos = 0;
  int width = ReadMapNumber(line, pos);
  int height = ReadMapNumber(line, pos);
  if (!SizeAllowed(width, height)) {
    error = Problem(fileName, 1,
                    "size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is outside the allowed range: at least " + std::to_string(MapMinWidth) +
                        " x " + std::to_string(MapMinHeight) + ", at most " +
                        std::to_string(MapSizeLimit) + " on a side");
    return false;
  }
  map.width = width;
  map.height = height;
  map.columns.assign(width, std::vector<MapCell>(height));

  // A missing row takes the costs of the last row line read.
  bool anyRowLine = false;
  int lineNumber = 1;
  int sourceLine = 1;
  for (int row = 0; row < height; ++row) {
    ++lineNumber;
    if (ReadLine(in, line)) {
      anyRowLine = true;
      sourceLine = lineNumber;
    } else if (!anyRowLine) {
      error = Problem(fileName, lineNumber, "no row line");
      return false;
    }
    pos = 0;
    for (int column = 0; column < width; ++column) {
      int cost = ReadMapNumber(line, pos);
      if (cost < 1) {
        error = Problem(fileName, sourceLine,
                        "movement cost " + std::to_string(cost) + " in column " +
                            std::to_string(column + 1) + " is below 1");
        return false;
      }
      MapCell& cell = map.columns[column][row];
      cell.cost = cost;
      cell.inMoveReach = 0;
      cell.inAttackReach = 0;
      cell.moveRoute.clear();
      cell.attackRoute.clear();
      cell.occupant = -1;
    }
  }
  return true;
}
