// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the generated pictures and battlefield in the folder named by KELVARAN_DATA_DIR,
// and, when KELVARAN_GEN names the generator, that it makes the same bytes every time,
// sounds included.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "core/data_files.h"
#include "map/danger_overlay.h"
#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

// Impassable is the cost at or above which the flood fill and the strike search treat a square as
// a wall. HardestStart is the highest cost allowed for a starting square.
constexpr int Cols = FieldColumns;
constexpr int Rows = FieldRows;
constexpr int Impassable = 99;
constexpr int HardestStart = 3;

// ---- pictures ----

struct PictureRule {
  const char* name;
  int minW, maxW;
  int minH, maxH;
};

constexpr PictureRule Exact(const char* name, int w, int h) { return {name, w, w, h, h}; }

// There is one rule per picture the game loads, and the test at 881 requires the counts to match.
const PictureRule Pictures[] = {
    Exact(MapPicture, FieldColumns * 32, FieldRows * 32),
    Exact(SwordsmanSheets.map, 96, 128),
    Exact(SwordsmanSheets.panel, 96, 128),
    Exact(MageSheets.map, 96, 128),
    Exact(MageSheets.panel, 96, 128),
    Exact(MercenarySheets.map, 96, 128),
    Exact(MercenarySheets.panel, 96, 128),
    Exact(SorcererSheets.map, 96, 128),
    Exact(SorcererSheets.panel, 96, 128),
    Exact(VeteranMercenarySheets.map, 96, 128),
    Exact(VeteranMercenarySheets.panel, 96, 128),
    Exact(VeteranSorcererSheets.map, 96, 128),
    Exact(VeteranSorcererSheets.panel, 96, 128),
    Exact(CursorPictures[0], 32, 32),
    Exact(CursorPictures[1], 32, 32),
    Exact(BlueFilterPicture, 32, 32),
    Exact(RedFilterPicture, 32, 32),
    Exact(DangerFilterPicture, 32, 32),
    Exact(ForecastPanelPicture, ForecastPanelWidth, ForecastPanelHeight),
    Exact(IntentDotPicture, IntentDotSize, IntentDotSize),
    Exact(IntentMarkPicture, 32, 32),
    // The pointer finds menu entries by this width.
    {MenuPicture, MenuPanelWidth, MenuPanelWidth, 24, 36},
    {MenuCursorPictures[0], MenuPanelWidth, MenuPanelWidth, 24, 36},
    {MenuCursorPictures[1], MenuPanelWidth, MenuPanelWidth, 24, 36},
    {PlayerFramePicture, 180, 230, 100, 140},
    {EnemyFramePicture, 180, 230, 100, 140},
    Exact(GaugeSheet, 78, 64),
    {ArrowPicture, 12, 48, 12, 48},
    Exact(AttackEffectSheet, 250, 50),
    Exact(MagicEffectSheet, 250, 50),
    {PlayerTurnPicture, 160, 320, 40, 120},
    {EnemyTurnPicture, 160, 320, 40, 120},
    {GameOverPicture, 160, 320, 40, 120},
    {GameClearPicture, 160, 320, 40, 120},
    Exact(TitlePicture, 640, 480),
    Exact(EnglishTitlePicture, 640, 480),
};

// Each sheet is 96×128, a grid of 3 columns by 4 rows of 32-pixel cells.
const char* const UnitSheets[] = {
    SwordsmanSheets.map,
    SwordsmanSheets.panel,
    MageSheets.map,
    MageSheets.panel,
    MercenarySheets.map,
    MercenarySheets.panel,
    SorcererSheets.map,
    SorcererSheets.panel,
    VeteranMercenarySheets.map,
    VeteranMercenarySheets.panel,
    VeteranSorcererSheets.map,
    VeteranSorcererSheets.panel,
};

// Pixels are stored row by row, so At(3,2) on a 96-wide picture reads entry 2*96+3 = 195.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<SDL_Color> px;

  SDL_Color At(int x, int y) const {
    return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  }
};

// Loads any PNG and hands back straight RGBA pixels; empty when it cannot be read.
Picture LoadPicture(const fs::path& path) {
  Picture pic;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) {
    return pic;
  }
  // Converting to RGBA32 puts each pixel's bytes in r, g, b, a order whatever the file's format
  // was.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    return pic;
  }
  pic.w = rgba->w;
  pic.h = rgba->h;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, not by w*4, because a surface row may be longer than its pixels.
    const auto* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + x * 4;
      pic.px.push_back({p[0], p[1], p[2], p[3]});
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pic;
}

// Pictures are looked up under the data folder the test was given.
fs::path ImagePath(const char* name) { return DataDir() / name; }

// A picture added to the game's catalogue needs its layout rule here too.
TEST(GameData, EveryPictureTheGameLoadsHasALayoutRule) {
  std::vector<const char*> loaded(std::begin(AllPictures), std::end(AllPictures));
  loaded.insert(loaded.end(), std::begin(OtherLanguagePictures), std::end(OtherLanguagePictures));
  loaded.insert(loaded.end(), std::begin(AidPictures), std::end(AidPictures));
  for (const char* picture : loaded) {
    bool ruled = false;
    for (const PictureRule& rule : Pictures) {
      ruled = ruled || std::string(rule.name) == picture;
    }
    EXPECT_TRUE(ruled) << picture;
  }
  EXPECT_EQ(std::size(Pictures), loaded.size());
}

TEST(GameData, EveryPictureExistsWithItsLayout) {
  for (const PictureRule& rule : Pictures) {
    SCOPED_TRACE(rule.name);
    const fs::path path = ImagePath(rule.name);
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_GT(fs::file_size(path), 0u);
    const Picture pic = LoadPicture(path);
    // A picture that fails to decode leaves w at 0, and the SDL_image error explains why.
    ASSERT_GT(pic.w, 0) << IMG_GetError();
    EXPECT_GE(pic.w, rule.minW);
    EXPECT_LE(pic.w, rule.maxW);
    EXPECT_GE(pic.h, rule.minH);
    EXPECT_LE(pic.h, rule.maxH);
  }
}

// The title teaches, in each language: its key bar holds three lines of
// lettering, the goal first in gold, then ending a turn, then the keys,
// each clear of the picture's sides.
TEST(GameData, TitleKeyBarHoldsTheGoalATurnsEndAndTheKeys) {
  // Rows 400 to 479 are scanned. A row counts as lettered if any pixel is exactly Pale or Gold,
  // and each run of consecutive lettered rows forms one band.
  for (const char* title : {TitlePicture, EnglishTitlePicture}) {
    SCOPED_TRACE(title);
    const Picture pic = LoadPicture(ImagePath(title));
    ASSERT_EQ(pic.h, 480);
    constexpr SDL_Color Pale{208, 212, 226, 255};
    constexpr SDL_Color Gold{246, 212, 86, 255};
    auto same = [](SDL_Color a, SDL_Color b) {
      return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // Runs of rows with lettering in them, whether a run's is gold, and the
    // columns its letters span.
    struct Band {
      int top;
      int bottom;
      bool gold;
      int left;
      int right;
    };
    std::vector<Band> bands;
    for (int y = 400; y < pic.h; ++y) {
      bool gold = false;
      int left = pic.w;
      int right = -1;
      for (int x = 0; x < pic.w; ++x) {
        bool lettered = same(pic.At(x, y), Pale) || same(pic.At(x, y), Gold);
        gold = gold || same(pic.At(x, y), Gold);
        if (lettered) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      if (right < 0) continue;
      if (bands.empty() || bands.back().bottom != y - 1) {
        // A row that does not follow directly on the last band's bottom starts a new band. It
        // opens with left at w and right at -1, so the row's own extent replaces them.
        bands.push_back({y, y, false, pic.w, -1});
      }
      Band& band = bands.back();
      band.bottom = y;
      band.gold = band.gold || gold;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
    }
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_TRUE(bands[0].gold);
    EXPECT_FALSE(bands[1].gold);
    EXPECT_FALSE(bands[2].gold);
    for (const Band& band : bands) {
      // A line of the generator's letters at twice their size.
      EXPECT_GE(band.bottom - band.top + 1, 14) << band.top;
      EXPECT_LE(band.bottom - band.top + 1, 18) << band.top;
      EXPECT_GE(band.left, 8) << band.top;
      EXPECT_LT(band.right, pic.w - 8) << band.top;
    }
  }
  // The two differ in their key bars alone.
  const Picture japanese = LoadPicture(ImagePath(TitlePicture));
  const Picture english = LoadPicture(ImagePath(EnglishTitlePicture));
  ASSERT_EQ(japanese.px.size(), english.px.size());
  int differing = 0;
  for (int y = 0; y < japanese.h; ++y) {
    for (int x = 0; x < japanese.w; ++x) {
      const SDL_Color a = japanese.At(x, y);
      const SDL_Color b = english.At(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) {
        ++differing;
        EXPECT_GE(y, 406) << x << "," << y;
      }
    }
  }
  EXPECT_GT(differing, 1000);
}

// The panel writes its HP figures over the gauge, so each of its cells
// keeps to its foot: clear above, a thin bar in its last rows.
TEST(GameData, GaugeCellsKeepToTheirFoot) {
  // The sheet holds four cells of 16 rows each. Rows 0 to 11 of every cell must be fully
  // transparent. Cell 0's rows 12 to 15, and rows 13 and 14 of every other cell, need at least 76
  // of their 78 pixels opaque.
  const Picture pic = LoadPicture(ImagePath(GaugeSheet));
  ASSERT_EQ(pic.w, 78);
  ASSERT_EQ(pic.h, 64);
  for (int cell = 0; cell < 4; ++cell) {
    for (int row = 0; row < 16; ++row) {
      int opaque = 0;
      for (int x = 0; x < pic.w; ++x) opaque += pic.At(x, cell * 16 + row).a != 0 ? 1 : 0;
      if (row < 12) {
        EXPECT_EQ(opaque, 0) << "cell " << cell << " row " << row;
      } else if (cell == 0 || row == 13 || row == 14) {
        EXPECT_GE(opaque, 76) << "cell " << cell << " row " << row;
      }
    }
  }
}

TEST(GameData, UnitSheetCellsHoldAFigureOnATransparentGround) {
  for (const char* name : UnitSheets) {
    const Picture pic = LoadPicture(ImagePath(name));
    ASSERT_EQ(pic.w, 96) << name;
    ASSERT_EQ(pic.h, 128) << name;
    // Cell 4 starts at x0 = 32, y0 = 32. Of its 1024 pixels, more than 100 must be fully clear and
    // more than 150 fully opaque.
    for (int cell = 0; cell < 12; ++cell) {
      const int x0 = (cell % 3) * 32;
      const int y0 = (cell / 3) * 32;
      int clear = 0;
      int solid = 0;
      for (int y = y0; y < y0 + 32; ++y) {
        for (int x = x0; x < x0 + 32; ++x) {
          const Uint8 a = pic.At(x, y).a;
          clear += a == 0 ? 1 : 0;
          solid += a == 255 ? 1 : 0;
        }
      }
      EXPECT_GT(clear, 100) << name << " cell " << cell;
      EXPECT_GT(solid, 150) << name << " cell " << cell;
    }
  }
}

// ---- icons ----

// A rounded badge: clear in the corners, solid in the middle, at the size
// its name promises; the window's icon is the largest of them.
TEST(GameData, IconsAreBadgesOfTheirSize) {
  // Each icon's corners must be clear, while its centre and the pixel at (size/2, 1) near the top
  // edge must be opaque.
  for (const DesktopIconFile& icon : DesktopIcons) {
    SCOPED_TRACE(icon.path);
    const Picture pic = LoadPicture(DataDir() / icon.path);
    ASSERT_EQ(pic.w, icon.size);
    ASSERT_EQ(pic.h, icon.size);
    const int last = icon.size - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
      EXPECT_EQ(pic.At(x, y).a, 0) << x << "," << y;
    }
    EXPECT_EQ(pic.At(icon.size / 2, icon.size / 2).a, 255);
    EXPECT_EQ(pic.At(icon.size / 2, 1).a, 255);
  }
  // The last entry of DesktopIcons is taken as the largest, so that list's order matters. The
  // window icon must be byte for byte the same file.
  const DesktopIconFile& largest = std::end(DesktopIcons)[-1];
  EXPECT_EQ(ReadFile(DataDir() / WindowIconPicture), ReadFile(DataDir() / largest.path));
  EXPECT_GT(ReadFile(DataDir() / WindowIconPicture).size(), 0u);
}

// ---- battlefield ----

struct Square {
  int col, row;
};

using Costs = std::array<std::array<int, Cols>, Rows>;

// ok is set only after every check passes; otherwise problem names the first fault. Costs are
// indexed [row][col].
struct MapFile {
  bool ok = false;
  std::string problem;
  Costs cost{};
};

// Empty parts are kept: "a,,b" gives {"a","","b"}, and an empty text gives {""}.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == sep) {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  return parts;
}

// The whole string must be a number, so "12x", "" and " 3" all fail.
bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  const auto result = std::from_chars(s.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

// An unreadable file gives empty text, which splits into {""}. Once that empty last line is
// dropped, no lines are left, and the count check reports 0.
MapFile ReadMapFile(const fs::path& path) {
  MapFile map;
  const std::string text = ReadFile(path);
  std::vector<std::string> lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  if (lines.size() != static_cast<size_t>(Rows + 1)) {
    map.problem =
        "expected " + std::to_string(Rows + 1) + " lines, found " + std::to_string(lines.size());
    return map;
  }
  if (lines[0] != "25,24") {
    map.problem = "first line is '" + lines[0] + "'";
    return map;
  }
  for (int row = 0; row < Rows; ++row) {
    const std::string& line = lines[static_cast<size_t>(row) + 1];
    // A row's text, with its newline added, may be at most 89 characters long.
    if (line.size() + 1 > 89) {
      map.problem = "row " + std::to_string(row) + " is too long";
      return map;
    }
    const std::vector<std::string> cells = Split(line, ',');
    if (cells.size() != static_cast<size_t>(Cols)) {
      map.problem =
          "row " + std::to_string(row) + " has " + std::to_string(cells.size()) + " numbers";
      return map;
    }
    for (int col = 0; col < Cols; ++col) {
      int value = 0;
      // Every cost must parse and be at least 1.
      if (!ParseInt(cells[static_cast<size_t>(col)], value) || value < 1) {
        map.problem = "bad cost at column " + std::to_string(col) + ", row " + std::to_string(row);
        return map;
      }
      map.cost[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
    }
  }
  map.ok = true;
  return map;
}

struct Group {
  const char* name;
  std::vector<Square> squares;
};

// The squares of the player groups also serve as soldier positions in the strike search.
const std::vector<Group> PlayerGroups = {
    {"A", {{9, 8}, {8, 9}, {7, 10}, {10, 9}, {9, 10}, {8, 11}}},
    {"B", {{8, 20}, {8, 22}, {9, 21}}},
};

const std::vector<Group> EnemyGroups = {
    {"C", {{16, 12}, {15, 11}, {17, 11}, {17, 13}, {15, 13}}},
    {"D", {{16, 22}, {15, 21}, {17, 21}, {17, 23}, {15, 23}}},
    {"E", {{19, 17}, {20, 16}, {20, 18}}},
};

struct Mover {
  Square at;
  int move;
};

// Mercenaries 5, sorcerers 4, group E 5 and 6.
const Mover EnemyMoves[] = {
    {{16, 12}, 5}, {{15, 11}, 5}, {{17, 11}, 5}, {{16, 22}, 5}, {{15, 21}, 5},
    {{17, 21}, 5}, {{17, 13}, 4}, {{15, 13}, 4}, {{17, 23}, 4}, {{15, 23}, 4},
    {{19, 17}, 5}, {{20, 16}, 6}, {{20, 18}, 6},
};

// The steps are right, left, down and up, in that order, as (col, row) offsets.
constexpr Square Steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

bool InField(Square s) { return s.col >= 0 && s.row >= 0 && s.col < Cols && s.row < Rows; }

int CostOf(const Costs& cost, Square s) {
  return cost[static_cast<size_t>(s.row)][static_cast<size_t>(s.col)];
}

// Read once; every battlefield test starts from the same parse.
const MapFile& LoadedMap() {
  // A function-local static is built on the first call only.
  static const MapFile map = ReadMapFile(DataDir() / MapFilePath);
  return map;
}

// Every starting square of both sides must cost at most HardestStart.
TEST(Battlefield, EveryStartingSquareIsPassable) {
  const MapFile& map = LoadedMap();
  ASSERT_TRUE(map.ok) << map.problem;
  for (const auto* groups : {&PlayerGroups, &EnemyGroups}) {
    for (const Group& g : *groups) {
      for (Square s : g.squares) {
        EXPECT_LE(CostOf(map.cost, s), HardestStart)
            << "group " << g.name << " at " << s.col << "," << s.row;
      }
    }
  }
}

TEST(Battlefield, AllGroupsCanMeet) {
  const MapFile& map = LoadedMap();
  ASSERT_TRUE(map.ok) << map.problem;
  std::array<std::array<bool, Cols>, Rows> seen{};
  std::queue<Square> open;
  // A breadth-first flood from group A's first square enters every square costing less than
  // Impassable. Costs beyond that are ignored, since the test asks only whether squares are
  // connected.
  const Square start = PlayerGroups[0].squares[0];
  open.push(start);
  seen[static_cast<size_t>(start.row)][static_cast<size_t>(start.col)] = true;
  while (!open.empty()) {
    const Square s = open.front();
    open.pop();
    for (Square d : Steps) {
      const Square n{s.col + d.col, s.row + d.row};
      if (!InField(n) || CostOf(map.cost, n) >= Impassable ||
          seen[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)]) {
        continue;
      }
      seen[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)] = true;
      open.push(n);
    }
  }
  for (const auto* groups : {&PlayerGroups, &EnemyGroups}) {
    for (const Group& g : *groups) {
      for (Square s : g.squares) {
        EXPECT_TRUE(seen[static_cast<size_t>(s.row)][static_cast<size_t>(s.col)])
            << "group " << g.name << " at " << s.col << "," << s.row << " is cut off from group A";
      }
    }
  }
}

// Squares an enemy starting at `from` can stand on, within `move`, that touch a soldier.
// Dijkstra over entry costs; soldiers block, fellow enemies may be passed.
std::vector<Square> StrikeSquares(const Costs& costs, Square from, int move) {
  // Soldiers' squares block entry, so no path can pass through one.
  std::array<std::array<bool, Cols>, Rows> soldier{};
  for (const Group& g : PlayerGroups) {
    for (Square s : g.squares) {
      soldier[static_cast<size_t>(s.row)][static_cast<size_t>(s.col)] = true;
    }
  }
  auto nextToSoldier = [&](Square s) {
    for (Square d : Steps) {
      const Square n{s.col + d.col, s.row + d.row};
      if (InField(n) && soldier[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)]) {
        return true;
      }
    }
    return false;
  };
  std::vector<Square> strikes;
  std::array<std::array<int, Cols>, Rows> spent;
  // 1<<20 marks a square as not yet reached.
  for (auto& row : spent) {
    row.fill(1 << 20);
  }
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  spent[static_cast<size_t>(from.row)][static_cast<size_t>(from.col)] = 0;
  // Queue entries are (cost so far, row*Cols+col), and the smallest cost comes out first.
  open.push({0, from.row * Cols + from.col});
  while (!open.empty()) {
    const auto [cost, index] = open.top();
    open.pop();
    const Square s{index % Cols, index / Cols};
    // A stale entry, whose square has since been reached more cheaply, is skipped. As a result
    // each square is checked and recorded at most once.
    if (cost > spent[static_cast<size_t>(s.row)][static_cast<size_t>(s.col)]) {
      continue;
    }
    // The start square counts too: an enemy that already touches a soldier gives a strike square
    // at cost 0.
    if (nextToSoldier(s)) {
      strikes.push_back(s);
    }
    for (Square d : Steps) {
      const Square n{s.col + d.col, s.row + d.row};
      if (!InField(n) || soldier[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)]) {
        continue;
      }
      const int step = CostOf(costs, n);
      // With move 5, a square reached for 3 cannot enter a neighbour that costs 3, since 6 > 5.
      if (step >= Impassable || cost + step > move) {
        continue;
      }
      if (cost + step < spent[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)]) {
        spent[static_cast<size_t>(n.row)][static_cast<size_t>(n.col)] = cost + step;
        open.push({cost + step, n.row * Cols + n.col});
      }
    }
  }
  return strikes;
}

TEST(Battlefield, NoEnemyReachesASoldierOnTheFirstTurn) {
  const MapFile& map = LoadedMap();
  ASSERT_TRUE(map.ok) << map.problem;
  for (const Mover& enemy : EnemyMoves) {
    // Every strike square found is reported as its own failure.
    for (Square s : StrikeSquares(map.cost, enemy.at, enemy.move)) {
      ADD_FAILURE() << "enemy from " << enemy.at.col << "," << enemy.at.row << " reaches " << s.col
                    << "," << s.row << " beside a soldier";
    }
  }
}

// A margin for faster enemies: even a movement of 6 reaches nobody on the first turn.
TEST(Battlefield, NoEnemyReachesASoldierEvenWithMovementSix) {
  const MapFile& map = LoadedMap();
  ASSERT_TRUE(map.ok) << map.problem;
  for (const Mover& enemy : EnemyMoves) {
    // Movement 6 is used for every enemy, whatever its own movement is.
    for (Square s : StrikeSquares(map.cost, enemy.at, 6)) {
      ADD_FAILURE() << "enemy from " << enemy.at.col << "," << enemy.at.row << " reaches " << s.col
                    << "," << s.row << " beside a soldier";
    }
  }
}

// ---- determinism ----

TEST(Generator, DrawsIdenticalFilesEveryRun) {
  const char* gen = std::getenv("KELVARAN_GEN");
  if (gen == nullptr || *gen == '\0') {
    GTEST_SKIP() << "KELVARAN_GEN is not set";
  }
  // Both output folders sit under a base named after the process ID, and each path is quoted in
  // the command.
  const fs::path base =
      fs::temp_directory_path() / ("kelvaran-gen-test-" + std::to_string(getpid()));
  const fs::path first = base / "first";
  const fs::path second = base / "second";
  fs::create_directories(first);
  fs::create_directories(second);
  for (const fs::path& out : {first, second}) {
    const std::string command = "\"" + std::string(gen) + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(first)) {
    if (entry.is_regular_file()) {
      files.push_back(fs::relative(entry.path(), first));
    }
  }
  // Every picture, icon and sound the catalogue names, and the map.
  EXPECT_GE(files.size(), std::size(Pictures) + std::size(DesktopIcons) + std::size(AllSounds) + 2);
  // Each file from the first run must exist in the second and match it byte for byte.
  for (const fs::path& rel : files) {
    ASSERT_TRUE(fs::exists(second / rel)) << rel;
    EXPECT_TRUE(ReadFile(first / rel) == ReadFile(second / rel)) << rel << " differs between runs";
  }
  std::error_code ec;
  // Because an error code is passed, a failed clean-up does not throw.
  fs::remove_all(base, ec);
}

// ---- the danger zone's tint, as colour-blind players see it ----

// A colour as the eye takes it in: linear RGB, 0..1.
struct Linear {
  double r, g, b;
};

// This is the sRGB decoding curve: 255 maps to 1.0, and 10 maps to about 0.0392/12.92 ≈ 0.0030.
double ToLinear(double channel) {
  channel /= 255.0;
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The picture's colour seen from afar, its stripes mixed, with its alpha.
struct Tint {
  double r = 0, g = 0, b = 0, alpha = 0;
};

// The colour is an alpha-weighted mean, and alpha is a plain mean over all pixels. Half opaque
// (200,0,0) and half clear pixels give r = 200 and alpha = 0.5.
Tint AverageTint(const Picture& pic) {
  Tint tint;
  for (const SDL_Color& p : pic.px) {
    double a = p.a / 255.0;
    tint.r += p.r * a;
    tint.g += p.g * a;
    tint.b += p.b * a;
    tint.alpha += a;
  }
  tint.r /= tint.alpha;
  tint.g /= tint.alpha;
  tint.b /= tint.alpha;
  tint.alpha /= static_cast<double>(pic.px.size());
  return tint;
}

// The tint blended over a ground pixel as the kit blends it, at the
// opacity it is drawn with (of 255).
SDL_Color Over(const Tint& tint, int opacity, SDL_Color ground) {
  // The final alpha is the tint's alpha scaled by the drawing opacity, and blending happens on 0
  // to 255 values. With alpha 0.5 and opacity 150, a ≈ 0.294, so 200 over 100 gives 129.
  double a = tint.alpha * opacity / 255.0;
  auto mix = [&](double top, Uint8 under) {
    return static_cast<Uint8>(std::lround(top * a + under * (1.0 - a)));
  };
  return {mix(tint.r, ground.r), mix(tint.g, ground.g), mix(tint.b, ground.b), 255};
}

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
using Vision = std::array<std::array<double, 3>, 3>;
constexpr Vision TypicalVision{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Vision Protanopia{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
constexpr Vision Deuteranopia{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};

// CIELAB (D65) of a colour seen with a vision.
std::array<double, 3> Lab(SDL_Color colour, const Vision& vision) {
  // The simulated colour is clamped to 0 to 1 before conversion to XYZ, with X and Z divided by
  // the D65 white. White under typical sight gives L = 100.
  double in[3] = {ToLinear(colour.r), ToLinear(colour.g), ToLinear(colour.b)};
  double seen[3];
  for (int i = 0; i < 3; ++i) {
    seen[i] =
        std::clamp(vision[i][0] * in[0] + vision[i][1] * in[1] + vision[i][2] * in[2], 0.0, 1.0);
  }
  double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  auto f = [](double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// This is the CIE76 difference: the straight-line distance between two Lab colours.
double Difference(SDL_Color one, SDL_Color other, const Vision& vision) {
  std::array<double, 3> a = Lab(one, vision);
  std::array<double, 3> b = Lab(other, vision);
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// On every kind of ground the field shows, a square in danger must not
// pass for one in the blue or red reach, nor for bare ground, with typical
// sight or without red or green cones. The reach tints are drawn over the
// danger tint, and must still show there.
TEST(GameData, TheDangerTintStandsApartForColourBlindPlayers) {
  // For each sight, the middle of every 32-pixel square serves as its ground.
  const Picture field = LoadPicture(ImagePath(MapPicture));
  const Picture danger = LoadPicture(ImagePath(DangerFilterPicture));
  const Picture blue = LoadPicture(ImagePath(BlueFilterPicture));
  const Picture red = LoadPicture(ImagePath(RedFilterPicture));
  ASSERT_FALSE(field.px.empty() || danger.px.empty() || blue.px.empty() || red.px.empty());
  // The reach overlays' opacity, as the cursor's code draws them.
  constexpr int ReachOpacity = 150;
  // Colours this far apart (CIE76) are told apart at a glance; 2.3 is
  // the least that can be told at all. Against bare ground the tint's
  // stripes help too, so less is asked of its colour.
  constexpr double Apart = 20.0;
  constexpr double ApartFromGround = 10.0;
  const Tint dangerTint = AverageTint(danger);
  const Tint reach[2] = {AverageTint(blue), AverageTint(red)};
  struct Sight {
    const char* name;
    const Vision& vision;
  };
  const Sight sights[] = {
      {"typical", TypicalVision}, {"protanopia", Protanopia}, {"deuteranopia", Deuteranopia}};
  for (const Sight& sight : sights) {
    // Slot 0 holds danger against ground, slots 1 and 2 danger against the blue and red reach, and
    // slot 3 the blue reach drawn over danger against danger alone. Each slot keeps the smallest
    // difference found.
    double least[4] = {1e9, 1e9, 1e9, 1e9};
    // Each square's own ground, sampled at its middle.
    for (int y = 16; y < field.h; y += 32) {
      for (int x = 16; x < field.w; x += 32) {
        SDL_Color ground = field.At(x, y);
        SDL_Color inDanger = Over(dangerTint, DangerOpacity, ground);
        least[0] = std::min(least[0], Difference(inDanger, ground, sight.vision));
        for (int kind = 0; kind < 2; ++kind) {
          SDL_Color inReach = Over(reach[kind], ReachOpacity, ground);
          least[1 + kind] = std::min(least[1 + kind], Difference(inDanger, inReach, sight.vision));
        }
        least[3] = std::min(
            least[3], Difference(Over(reach[0], ReachOpacity, inDanger), inDanger, sight.vision));
      }
    }
    EXPECT_GE(least[0], ApartFromGround) << sight.name << ": danger against bare ground";
    EXPECT_GE(least[1], Apart) << sight.name << ": danger against the blue reach";
    EXPECT_GE(least[2], Apart) << sight.name << ": danger against the red reach";
    EXPECT_GE(least[3], Apart) << sight.name << ": the blue reach over danger";
  }
}

}  // namespace
