// SPDX-License-Identifier: GPL-3.0-or-later
// Soldiers and enemies: one record each, two fixed rosters.
#pragma once

#include <cstdint>
#include <string>

#include "map/battle_map.h"

enum Side : std::int32_t { SidePlayer = 0, SideEnemy = 1 };
enum StrikeKind : std::int32_t { StrikeWeapon = 0, StrikeMagic = 1 };

struct Unit {
  const char* name = "";
  std::int32_t strikeKind = StrikeWeapon;
  std::int32_t side = SidePlayer;
  std::int32_t column = 0;
  std::int32_t row = 0;
  std::int32_t hp = 0;
  std::int32_t hpMax = 0;
  std::int32_t atk = 0;
  std::int32_t def = 0;
  std::int32_t move = 0;
  std::int32_t range = 0;
  std::uint8_t alive = 0;
  int mapCells[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int panelCells[12] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  double animPhase = 1.0;
  double animStep = 0.0;
  std::uint8_t ready = 0;
};

// A walking unit's phase moves by this much a tick.
constexpr double AnimationStep = 1.0 / 16.0;

constexpr int PlayerCount = 9;
constexpr int EnemyCount = 13;

extern Unit PlayerRoster[PlayerCount];
extern Unit EnemyRoster[EnemyCount];
extern int PlayerGaugeCells[4];
extern int PlayerFrameImage;
extern int ArrowImage;
extern int EnemyGaugeCells[4];
extern int EnemyFrameImage;

// A square outside map's grid is recorded on the unit but never marked.
void InitUnit(Unit& unit, const char* name, std::int32_t hp, std::int32_t atk, std::int32_t def,
              std::int32_t move, std::int32_t range, std::int32_t strikeKind, std::int32_t side,
              std::int32_t column, std::int32_t row, const char* mapSheet, const char* panelSheet,
              BattleMap& map);
// False, with problem naming the unit and its square, when a square of
// either roster lies outside Map's grid; the game cannot start then.
bool RostersFitMap(std::string& problem);
// False, before loading or marking anything, as RostersFitMap.
bool LoadPlayerRoster(std::string& problem);
bool LoadEnemyRoster(std::string& problem);
void ReleasePlayerImages();
void ReleaseEnemyImages();

// The first alive unit on the square, in roster order; nullptr for none.
Unit* PlayerAt(std::int32_t column, std::int32_t row);
Unit* EnemyAt(std::int32_t column, std::int32_t row);
Unit* FirstReadyEnemy();
Unit* FirstReadySoldier();

// A unit that has acted stands still on its middle cell.
void EndUnitAction(Unit& unit);
