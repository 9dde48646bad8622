// SPDX-License-Identifier: GPL-3.0-or-later
#include "units/unit.h"

#include <string>

#include "core/data_files.h"
#include "platform/kit.h"
#include "units/unit_draw.h"

Unit PlayerRoster[PlayerCount];
Unit EnemyRoster[EnemyCount];
// Each handle stays KitInvalidHandle until its picture is loaded.
int PlayerGaugeCells[4] = {KitInvalidHandle, KitInvalidHandle, KitInvalidHandle, KitInvalidHandle};
int PlayerFrameImage = KitInvalidHandle;
int ArrowImage = KitInvalidHandle;
int EnemyGaugeCells[4] = {KitInvalidHandle, KitInvalidHandle, KitInvalidHandle, KitInvalidHandle};
int EnemyFrameImage = KitInvalidHandle;

namespace {

// A unit sheet: three walking steps for each of four facings.
constexpr int SheetCells = 12;
constexpr int SheetColumns = 3;
constexpr int SheetRows = 4;
// Each sheet cell is a 32-by-32 square, laid out 3 across and 4 down.
constexpr int SheetCellSize = 32;

constexpr int GaugeCells = 4;
constexpr int GaugeColumns = 1;
constexpr int GaugeRows = 4;
// The gauge sheet is one column of 4 cells, each 78 by 16 pixels.
constexpr int GaugeCellWidth = 78;
constexpr int GaugeCellHeight = 16;

struct UnitKind {
  const char* name;
  UnitSheetFiles sheets;
};

constexpr UnitKind Swordsman{"剣士", SwordsmanSheets};
constexpr UnitKind Mage{"魔法使い", MageSheets};
constexpr UnitKind Mercenary{"傭兵", MercenarySheets};
constexpr UnitKind Sorcerer{"魔術師", SorcererSheets};
constexpr UnitKind VeteranMercenary{"強化傭兵", VeteranMercenarySheets};
constexpr UnitKind VeteranSorcerer{"強化魔術師", VeteranSorcererSheets};

// One starting unit: its kind, stats, strike kind and starting square.
struct RosterEntry {
  const UnitKind* kind;
  std::int32_t hp;
  std::int32_t atk;
  std::int32_t def;
  std::int32_t move;
  std::int32_t range;
  std::int32_t strikeKind;
  std::int32_t column;
  std::int32_t row;
};

// Swordsmen strike with a weapon at range 1. Mages strike with magic at range 2 and move one
// square less.
constexpr RosterEntry PlayerEntries[PlayerCount] = {
    {&Swordsman, 55, 19, 6, 5, 1, StrikeWeapon, 9, 8},
    {&Swordsman, 50, 20, 5, 5, 1, StrikeWeapon, 8, 9},
    {&Swordsman, 50, 20, 5, 5, 1, StrikeWeapon, 7, 10},
    {&Mage, 35, 18, 3, 4, 2, StrikeMagic, 10, 9},
    {&Mage, 45, 17, 4, 4, 2, StrikeMagic, 9, 10},
    {&Mage, 45, 17, 3, 4, 2, StrikeMagic, 8, 11},
    {&Swordsman, 50, 20, 5, 5, 1, StrikeWeapon, 8, 20},
    {&Swordsman, 50, 20, 5, 5, 1, StrikeWeapon, 8, 22},
    {&Mage, 45, 17, 3, 4, 2, StrikeMagic, 9, 21},
};

// Every enemy here strikes at range 1, including the sorcerers.
constexpr RosterEntry EnemyEntries[EnemyCount] = {
    {&Mercenary, 45, 10, 9, 5, 1, StrikeWeapon, 16, 12},
    {&Mercenary, 45, 11, 9, 5, 1, StrikeWeapon, 15, 11},
    {&Mercenary, 45, 11, 9, 5, 1, StrikeWeapon, 17, 11},
    {&Sorcerer, 42, 13, 9, 4, 1, StrikeMagic, 17, 13},
    {&Sorcerer, 42, 13, 9, 4, 1, StrikeMagic, 15, 13},
    {&Mercenary, 45, 10, 9, 5, 1, StrikeWeapon, 16, 22},
    {&Mercenary, 45, 11, 9, 5, 1, StrikeWeapon, 15, 21},
    {&Mercenary, 45, 11, 9, 5, 1, StrikeWeapon, 17, 21},
    {&Sorcerer, 42, 13, 9, 4, 1, StrikeMagic, 17, 23},
    {&Sorcerer, 42, 13, 9, 4, 1, StrikeMagic, 15, 23},
    {&VeteranMercenary, 65, 15, 11, 5, 1, StrikeWeapon, 19, 17},
    {&VeteranSorcerer, 50, 13, 9, 6, 1, StrikeMagic, 20, 16},
    {&VeteranSorcerer, 50, 14, 9, 6, 1, StrikeMagic, 20, 18},
};

// Asks the cells themselves, so a released or half-built map holds nothing.
bool HoldsSquare(const BattleMap& map, std::int32_t column, std::int32_t row) {
  // Negatives are rejected first, since the casts below would turn them into huge indexes.
  if (column < 0 || row < 0) return false;
  auto c = static_cast<std::size_t>(column);
  auto r = static_cast<std::size_t>(row);
  // Each column's own length is checked, so columns of different lengths are handled.
  return c < map.columns.size() && r < map.columns[c].size();
}

std::string RosterProblem(const char* sideName, int number, const RosterEntry& entry) {
  // The unit is numbered from 1 within its side, and the map's size is reported next to its
  // square.
  return std::string(MapFilePath) + ": " + entry.kind->name + " (" + sideName + " " +
         std::to_string(number) + ") stands at (" + std::to_string(entry.column) + ", " +
         std::to_string(entry.row) + "), outside the " + std::to_string(Map.width) + " x " +
         std::to_string(Map.height) + " map";
}

template <std::size_t Count>
bool CheckRosterSquares(const char* sideName, const RosterEntry (&entries)[Count],
                        std::string& problem) {
  // Stops at the first entry off the map, so the message names only that one.
  for (std::size_t i = 0; i < Count; ++i) {
    if (!HoldsSquare(Map, entries[i].column, entries[i].row)) {
      problem = RosterProblem(sideName, static_cast<int>(i) + 1, entries[i]);
      return false;
    }
  }
  return true;
}

template <std::size_t Count>
void PlaceRoster(Unit (&roster)[Count], const RosterEntry (&entries)[Count], Side side) {
  for (std::size_t i = 0; i < Count; ++i) {
    const RosterEntry& e = entries[i];
    // A fresh record: a game run earlier in this process left its own.
    roster[i] = Unit{};
    InitUnit(roster[i], e.kind->name, e.hp, e.atk, e.def, e.move, e.range, e.strikeKind, side,
             e.column, e.row, e.kind->sheets.map, e.kind->sheets.panel, Map);
  }
}

void LoadGaugeCells(int cells[4]) {
  KitLoadImageSheet(GaugeSheet, GaugeCells, GaugeColumns, GaugeRows, GaugeCellWidth,
                    GaugeCellHeight, cells);
}

// Deletes all 12 map and 12 panel cells of the unit.
void ReleaseUnitImages(const Unit& unit) {
  for (int i = 0; i < SheetCells; ++i) {
    KitDeleteImage(unit.mapCells[i]);
    KitDeleteImage(unit.panelCells[i]);
  }
}

}  // namespace

void InitUnit(Unit& unit, const char* name, std::int32_t hp, std::int32_t atk, std::int32_t def,
              std::int32_t move, std::int32_t range, std::int32_t strikeKind, std::int32_t side,
              std::int32_t column, std::int32_t row, const char* mapSheet, const char* panelSheet,
              BattleMap& map) {
  // Both sheets use the same cell layout; the panel cells go into a separate array.
  KitLoadImageSheet(mapSheet, SheetCells, SheetColumns, SheetRows, SheetCellSize, SheetCellSize,
                    unit.mapCells);
  KitLoadImageSheet(panelSheet, SheetCells, SheetColumns, SheetRows, SheetCellSize, SheetCellSize,
                    unit.panelCells);
  unit.animPhase = 1.0;
  // A new unit animates at AnimationStep, while EndUnitAction sets the step to 0.
  unit.animStep = AnimationStep;
  unit.atk = atk;
  unit.def = def;
  unit.move = move;
  unit.range = range;
  unit.name = name;
  unit.hp = hp;
  // The starting hp is also kept as hpMax.
  unit.hpMax = hp;
  unit.strikeKind = strikeKind;
  unit.column = column;
  unit.row = row;
  unit.side = side;
  unit.ready = 1;
  unit.alive = 1;
  // The rosters are checked before placing; this guards any other caller.
  if (HoldsSquare(map, column, row)) map.columns[column][row].occupant = side;
}

bool RostersFitMap(std::string& problem) {
  // The player roster is checked first. The && stops at the first failure, so problem holds only
  // that one.
  return CheckRosterSquares("player", PlayerEntries, problem) &&
         CheckRosterSquares("enemy", EnemyEntries, problem);
}

bool LoadPlayerRoster(std::string& problem) {
  // Both rosters, before either writes a square or loads a picture.
  if (!RostersFitMap(problem)) return false;
  // Soldiers are placed only after both rosters are known to fit.
  PlaceRoster(PlayerRoster, PlayerEntries, SidePlayer);
  LoadGaugeCells(PlayerGaugeCells);
  PlayerFrameImage = KitLoadImage(PlayerFramePicture);
  ArrowImage = KitLoadImage(ArrowPicture);
  // A game run earlier in this process may have left the arrow mid-cycle.
  ArrowTimer = 0;
  return true;
}

bool LoadEnemyRoster(std::string& problem) {
  // Already checked in a full start-up; repeated for a caller loading enemies alone.
  if (!CheckRosterSquares("enemy", EnemyEntries, problem)) return false;
  PlaceRoster(EnemyRoster, EnemyEntries, SideEnemy);
  LoadGaugeCells(EnemyGaugeCells);
  EnemyFrameImage = KitLoadImage(EnemyFramePicture);
  return true;
}

void ReleasePlayerImages() {
  for (const Unit& soldier : PlayerRoster) ReleaseUnitImages(soldier);
  for (int cell : PlayerGaugeCells) KitDeleteImage(cell);
}

void ReleaseEnemyImages() {
  for (const Unit& enemy : EnemyRoster) ReleaseUnitImages(enemy);
  for (int cell : EnemyGaugeCells) KitDeleteImage(cell);
}

// Fallen units keep their last square but are skipped. The first living unit on the square in
// roster order is returned.
template <std::size_t Count>
static Unit* AliveAt(Unit (&roster)[Count], std::int32_t column, std::int32_t row) {
  for (Unit& unit : roster) {
    if (unit.alive && unit.column == column && unit.row == row) return &unit;
  }
  return nullptr;
}

Unit* PlayerAt(std::int32_t column, std::int32_t row) { return AliveAt(PlayerRoster, column, row); }

Unit* EnemyAt(std::int32_t column, std::int32_t row) { return AliveAt(EnemyRoster, column, row); }

template <std::size_t Count>
Unit* FirstReady(Unit (&roster)[Count]) {
  for (Unit& unit : roster) {
    if (unit.alive && unit.ready) return &unit;
  }
  return nullptr;
}

Unit* FirstReadySoldier() { return FirstReady(PlayerRoster); }
Unit* FirstReadyEnemy() { return FirstReady(EnemyRoster); }

void EndUnitAction(Unit& unit) {
  unit.animPhase = 1.0;
  unit.animStep = 0.0;
  // Clearing ready is what FirstReady and PlayerSelectConfirm test. ReadyPlayers and ReadyEnemies
  // set it again.
  unit.ready = 0;
}
