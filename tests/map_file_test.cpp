// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/game_dir.h"

namespace {

// Each call to ReadMapNumber starts at pos and moves it past what it read, so the numbers come one
// after another; a line is read as often as width asks, even past its end.
std::vector<int> ReadRow(const std::string& line, int width) {
  std::vector<int> costs;
  std::size_t pos = 0;
  for (int i = 0; i < width; ++i) costs.push_back(ReadMapNumber(line, pos));
  return costs;
}

// One reader case: the row line, how many numbers are read from it, and the costs expected.
struct NumberCase {
  const char* line;
  int width;
  std::vector<int> costs;
};

// Traced by the cases, a number that stands takes the one character after it as its separator: in
// "0x10" the 0 is read, the x is taken after it, and 10 follows. Where no number stands, 0 is read
// and one character is used.
TEST(MapNumberReader, ReadsRowLinesByTheNumberRules) {
  const NumberCase cases[] = {
      {"1,1,3,1", 4, {1, 1, 3, 1}},
      {"1,1,3,1", 3, {1, 1, 3}},
      {"2.7", 1, {2}},
      {"-1.5,2.9", 2, {-1, 2}},
      // The letter and the comma after it each read 0 and use one character.
      {"1,x,2", 3, {1, 0, 0}},
      {"1,,2", 3, {1, 0, 2}},
      {"1, 2,\t3", 3, {1, 2, 3}},
      {"1 2\t3", 3, {1, 2, 3}},
      {"+4,.5,6.", 3, {4, 0, 6}},
      {"1e1,2E-1,3e", 4, {10, 0, 3, 0}},
      // Only decimal numbers: no hex, no inf, no nan.
      {"0x10", 2, {0, 10}},
      {"inf,5", 4, {0, 0, 0, 0}},
      // Beyond the range of a cost, held at its bound.
      {"1e400,-1e400", 2, {2147483647, -2147483647 - 1}},
      // A short line reads 0 past its end and never runs off it.
      {"1,2", 5, {1, 2, 0, 0, 0}},
      {"", 2, {0, 0}},
  };
  // The line is printed with each failure, so a broken case can be told apart from the rest.
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReadRow(c.line, c.width), c.costs) << "line '" << c.line << "'";
  }
}

// Builds height row lines, each with width copies of cost between commas; RowLines(3, 2) is
// "1,1,1\n1,1,1\n". Dropping the first character with substr(1) leaves a line that begins with a
// comma, so it can go on from the costs written before it.
std::string RowLines(int width, int height, const std::string& cost = "1") {
  std::string text;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) text += (column ? "," : "") + cost;
    text += "\n";
  }
  return text;
}

// Every error message begins with the name given here, so the expected messages all start with
// "txt/map02.txt".
bool Read(const std::string& text, BattleMap& map, std::string& error) {
  std::istringstream in(text);
  return ReadMapFile(in, "txt/map02.txt", map, error);
}

// A comma, a space or both separate the two sizes, fractions are cut down to whole numbers, and a
// byte-order mark is passed over when it stands before the size.
TEST(MapFile, SizeLineSeparatorsAndAByteOrderMark) {
  for (const char* sizeLine : {"25,24", "25 24", "25, 24", "25.9,24.2",
                               "\xEF\xBB\xBF"
                               "25,24"}) {
    BattleMap map;
    std::string error;
    ASSERT_TRUE(Read(std::string(sizeLine) + "\n" + RowLines(25, 24), map, error)) << error;
    EXPECT_EQ(map.width, 25) << sizeLine;
    EXPECT_EQ(map.height, 24) << sizeLine;
    // The map holds one vector per column, and each column is as long as the map is high.
    ASSERT_EQ(map.columns.size(), 25u);
    EXPECT_EQ(map.columns[24].size(), 24u);
  }
}

TEST(MapFile, CellsIndexedColumnThenRowAndStartEmpty) {
  std::string text = "20,15\n";
  for (int row = 0; row < 15; ++row) {
    for (int column = 0; column < 20; ++column) {
      // Appended apart: GCC 12 optimising misjudges the joined string's size.
      text += column ? "," : "";
      // Costs run 1, 2, 3 along each row and shift by one from row to row, so a swap of column and
      // row would read the wrong cost.
      text += std::to_string(1 + (column + row) % 3);
    }
    text += "\n";
  }
  BattleMap map;
  std::string error;
  ASSERT_TRUE(Read(text, map, error)) << error;
  for (int column = 0; column < 20; ++column) {
    for (int row = 0; row < 15; ++row) {
      // Cells are indexed by column first and then by row. A new cell has no occupant (-1), no
      // reach and no routes.
      const MapCell& cell = map.columns[column][row];
      EXPECT_EQ(cell.cost, 1 + (column + row) % 3);
      EXPECT_EQ(cell.occupant, -1);
      EXPECT_FALSE(cell.inMoveReach || cell.inAttackReach);
      EXPECT_TRUE(cell.moveRoute.empty() && cell.attackRoute.empty());
    }
  }
}

TEST(MapFile, MissingRowsRepeatTheLastRowLineRead) {
  // The file has two rows of cost 1 and one row of cost 3, so rows 3 to 14 must repeat the 3s and
  // not the 1s.
  std::string text = "20,15\n" + RowLines(20, 2) + RowLines(20, 1, "3");
  BattleMap map;
  std::string error;
  ASSERT_TRUE(Read(text, map, error)) << error;
  EXPECT_EQ(map.columns[0][1].cost, 1);
  for (int row = 2; row < 15; ++row) EXPECT_EQ(map.columns[19][row].cost, 3) << row;
}

TEST(MapFile, LongLinesAndCarriageReturns) {
  // 25 costs of six characters: far beyond 89 characters, read whole.
  std::string text = "25,24\r\n" + RowLines(25, 24, "2.0000");
  BattleMap map;
  std::string error;
  ASSERT_TRUE(Read(text, map, error)) << error;
  EXPECT_EQ(map.columns[24][23].cost, 2);
  EXPECT_EQ(map.columns[0][0].cost, 2);
}

TEST(MapFile, ExtraNumbersAndLinesAreIgnored) {
  // Each line carries 21 costs for a width of 20, and two lines follow the 15 rows; none of them
  // is read.
  std::string text = "20,15\n" + RowLines(21, 15) + "garbage\n0,0,0\n";
  BattleMap map;
  std::string error;
  ASSERT_TRUE(Read(text, map, error)) << error;
  EXPECT_EQ(map.width, 20);
}

// A file the reader must refuse, and the whole one-line error it must give.
struct RefusalCase {
  const char* name;
  std::string text;
  std::string message;
};

TEST(MapFile, RefusesInputOutsideTheFormat) {
  // The bounds: no smaller than the 20 by 15 view and no more than 1000 on a side.
  const std::string OutOfRange =
      " is outside the allowed range: at least 20 x 15, at most 1000 on a side";
  // Line numbers in the messages count the size line as 1, so the first row line is 2. Columns
  // count from 1. A size written in letters reads as 0 x 0.
  const RefusalCase cases[] = {
      {"empty file", "", "txt/map02.txt:1: no size line"},
      {"no row line", "25,24\n", "txt/map02.txt:2: no row line"},
      {"zero width", "0,24\n" + RowLines(1, 24), "txt/map02.txt:1: size 0 x 24" + OutOfRange},
      {"negative height", "25,-3\n", "txt/map02.txt:1: size 25 x -3" + OutOfRange},
      {"letters for a size", "a,b\n", "txt/map02.txt:1: size 0 x 0" + OutOfRange},
      {"absurd width", "1001,24\n" + RowLines(1001, 1),
       "txt/map02.txt:1: size 1001 x 24" + OutOfRange},
      {"huge height", "25,1e9\n", "txt/map02.txt:1: size 25 x 1000000000" + OutOfRange},
      {"narrower than the view", "19,15\n" + RowLines(19, 15),
       "txt/map02.txt:1: size 19 x 15" + OutOfRange},
      {"lower than the view", "20,14\n" + RowLines(20, 14),
       "txt/map02.txt:1: size 20 x 14" + OutOfRange},
      // A mark anywhere but before the size is no mark.
      {"a doubled byte-order mark",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "25,24\n",
       "txt/map02.txt:1: size 0 x 0" + OutOfRange},
      {"a zero cost",
       "20,15\n" + RowLines(20, 3) + "1,1,0" + RowLines(17, 1).substr(1) + RowLines(20, 11),
       "txt/map02.txt:5: movement cost 0 in column 3 is below 1"},
      {"a negative cost", "20,15\n-2" + RowLines(19, 1).substr(1) + "," + RowLines(20, 14),
       "txt/map02.txt:2: movement cost -2 in column 1 is below 1"},
      {"a letter for a cost", "20,15\n1,x" + RowLines(18, 1).substr(1) + RowLines(20, 14),
       "txt/map02.txt:2: movement cost 0 in column 2 is below 1"},
      {"a short row", "20,15\n1,1,1\n" + RowLines(20, 14),
       "txt/map02.txt:2: movement cost 0 in column 4 is below 1"},
      {"a short repeated row", "20,15\n" + RowLines(20, 3) + "1,1\n",
       "txt/map02.txt:5: movement cost 0 in column 3 is below 1"},
      {"a cost in the last column",
       "20,15\n" + RowLines(19, 1).substr(0, 37) + ",0\n" + RowLines(20, 14),
       "txt/map02.txt:2: movement cost 0 in column 20 is below 1"},
  };
  for (const RefusalCase& c : cases) {
    // Each case gets a map and an error of its own, so no case sees what an earlier one left.
    BattleMap map;
    std::string error;
    EXPECT_FALSE(Read(c.text, map, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
}

// A map that cannot be had is refused in one line naming the file; the
// game then does not start.
TEST(MapFileLoad, AMapThatCannotBeHadIsRefusedWithItsReason) {
  // Before the read, arrange changes a new game directory; problem is the line ReadBattleMap must
  // give.
  struct Case {
    const char* name;
    void (*arrange)(const GameDir& dir);
    std::string problem;
  };
  const Case cases[] = {
      {"missing", [](const GameDir& dir) { dir.Remove(MapFilePath); },
       "txt/map02.txt: no such file"},
      {"a folder in its place",
       [](const GameDir& dir) {
         dir.Remove(MapFilePath);
         std::filesystem::create_directory(dir.root / MapFilePath);
       },
       "txt/map02.txt: a folder, not a file"},
      {"a FIFO in its place, which would never be written to",
       [](const GameDir& dir) {
         dir.Remove(MapFilePath);
         // An ASSERT inside this lambda returns only from the lambda, so the loop still reads the
         // map and its check fails as well.
         ASSERT_EQ(mkfifo((dir.root / MapFilePath).c_str(), 0600), 0);
       },
       "txt/map02.txt: not a regular file"},
      {"a link to a file without end",
       [](const GameDir& dir) {
         dir.Remove(MapFilePath);
         // The link points at a device with no end, and the message names no link, so the map is
         // judged by what the link leads to.
         std::filesystem::create_symlink("/dev/zero", dir.root / MapFilePath);
       },
       "txt/map02.txt: not a regular file"},
      {"larger than any map",
       [](const GameDir& dir) {
         // With the size line, the file is 16 << 20 = 16777216 bytes plus 7, just past the limit.
         dir.WriteFile(MapFilePath, "25,24\n" + std::string((16 << 20) + 1, '1'));
       },
       "txt/map02.txt: larger than 16 MiB, too large for a map"},
      {"malformed", [](const GameDir& dir) { dir.WriteFile(MapFilePath, "25,24\n"); },
       "txt/map02.txt:2: no row line"},
  };
  for (const Case& c : cases) {
    GameDir dir;
    c.arrange(dir);
    std::string problem;
    EXPECT_FALSE(ReadBattleMap(problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
  // A game directory left as it is must both read and load, and leave problem empty.
  GameDir good;
  std::string problem;
  EXPECT_TRUE(ReadBattleMap(problem) && LoadBattleMap(problem)) << problem;
  EXPECT_EQ(problem, "");
}

}  // namespace
