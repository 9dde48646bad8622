// SPDX-License-Identifier: GPL-3.0-or-later
// What must hold after every frame, whatever keys were pressed.
#pragma once

#include <string>

#include "core/scene.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/view.h"
#include "turn/menu.h"
#include "turn/player_phase.h"
#include "units/unit.h"

// A unit on its way: it has left its square's mark behind and may pass over
// a unit of its own side.
inline bool InTransit(const Unit& unit) {
  if (&unit == SelectedEnemy && SceneId == SceneEnemyWalk) return true;
  bool moved = MenuReturnScene == SceneMoveTarget;
  bool soldierScene = SceneId == SceneMoveTarget || SceneId == ScenePlayerWalk ||
                      SceneId == SceneUnitMenu || SceneId == SceneAttackTarget;
  return &unit == SelectedSoldier && moved && soldierScene;
}

// Empty when all holds, else what broke.
inline std::string BrokenInvariant() {
  if (Cursor.column < 0 || Cursor.column >= Map.width || Cursor.row < 0 ||
      Cursor.row >= Map.height) {
    return "cursor off the map";
  }
  if (Map.viewColumn < 0 || Map.viewColumn > Map.width - ViewColumns || Map.viewRow < 0 ||
      Map.viewRow > Map.height - ViewRows) {
    return "view not clamped";
  }
  int settled[2] = {0, 0};
  for (const Unit* roster : {PlayerRoster, EnemyRoster}) {
    int count = roster == PlayerRoster ? PlayerCount : EnemyCount;
    for (int i = 0; i < count; ++i) {
      const Unit& unit = roster[i];
      if (!unit.alive || InTransit(unit)) continue;
      ++settled[unit.side];
      if (!OnMap(unit.column, unit.row)) return std::string(unit.name) + " off the map";
      if (CellAt(unit.column, unit.row).occupant != unit.side) {
        return std::string(unit.name) + "'s square lost its mark";
      }
    }
  }
  // Every mark belongs to exactly one settled unit, so no square holds two.
  int marks[2] = {0, 0};
  for (int column = 0; column < Map.width; ++column) {
    for (int row = 0; row < Map.height; ++row) {
      int occupant = CellAt(column, row).occupant;
      if (occupant == 0 || occupant == 1) ++marks[occupant];
    }
  }
  if (marks[0] != settled[0] || marks[1] != settled[1]) return "a square holds two units";
  // After quitting, the loop ends before the released menu could be drawn.
  if (QuitRequested) return {};
  // Menus are read in these scenes, and the attack choice returns to the
  // unit menu without building it again.
  bool menuRead =
      SceneId == SceneUnitMenu || SceneId == SceneSystemMenu || SceneId == SceneAttackTarget;
  if (menuRead && Menu.labels.empty()) return "a menu read after its release";
  return {};
}
