// SPDX-License-Identifier: GPL-3.0-or-later
// A random player for the random-key test and the soak: presses of every
// key but Escape and of both mouse buttons, held a few frames, the pointer
// put anywhere on the picture or a little off it, and skirmishes that bring
// the fighting on quickly.
#pragma once

#include <random>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "platform/kit.h"
#include "platform/kit_record.h"
#include "testsupport/session.h"
#include "turn/menu.h"
#include "units/unit.h"

constexpr int RandomKeyChoices[] = {KeyZ, KeyX, KeyUp, KeyDown, KeyLeft, KeyRight};

struct RandomPlayer {
  std::mt19937 random;
  // One chance in this many to confirm the quit entry when it is lit:
  // taken every time, it would end most battles before they got anywhere.
  unsigned quitOdds = 10;
  std::vector<int> held;
  RecordPointerRun pointer;
  int holdLeft = 0;
};

// Now and then the pointer moves: onto a unit, onto an entry of the menu
// shown, or anywhere up to 20 pixels past the picture's edges. It stays put
// otherwise, which is where resting on an edge scrolls.
inline void NextPointer(RandomPlayer& player) {
  RecordPointerRun& pointer = player.pointer;
  pointer.buttons = 0;
  if (player.random() % 12 == 0) pointer.buttons |= KitPointerLeft;
  if (player.random() % 16 == 0) pointer.buttons |= KitPointerRight;
  if (player.random() % 8 != 0) return;
  pointer.placed = true;
  pointer.x = static_cast<int>(player.random() % (KitScreenWidth + 40)) - 20;
  pointer.y = static_cast<int>(player.random() % (KitScreenHeight + 40)) - 20;
  unsigned aim = player.random() % 3;
  if (aim == 0) {
    const Unit& unit = player.random() % 2 == 0 ? PlayerRoster[player.random() % PlayerCount]
                                                : EnemyRoster[player.random() % EnemyCount];
    pointer.x = (unit.column - Map.viewColumn) * SquareSize + SquareSize / 2;
    pointer.y = (unit.row - Map.viewRow) * SquareSize + SquareSize / 2;
  } else if (aim == 1 && !Menu.labels.empty()) {
    int entry = static_cast<int>(player.random() % Menu.labels.size());
    MenuEntryBox box =
        SceneId == SceneSystemMenu ? SystemMenuEntryBox(entry) : UnitMenuEntryBox(entry);
    pointer.x = box.x + box.width / 2;
    pointer.y = box.y + box.height / 2;
  }
}

inline const std::vector<int>& NextKeys(RandomPlayer& player) {
  if (player.holdLeft-- > 0) return player.held;
  player.held.clear();
  for (int key : RandomKeyChoices) {
    if (player.random() % 4 == 0) player.held.push_back(key);
  }
  player.holdLeft = static_cast<int>(player.random() % 6);
  NextPointer(player);
  bool onQuit = SceneId == SceneSystemMenu && Menu.index == 1;
  if (onQuit && player.random() % player.quitOdds != 0) std::erase(player.held, KeyZ);
  return player.held;
}

// The enemies in a block beside the soldiers and everybody weak, so strikes
// and falls come soon.
inline void ArrangeSkirmish() {
  PutOnSquare(PlayerRoster[6], 10, 8);
  PutOnSquare(PlayerRoster[7], 7, 9);
  PutOnSquare(PlayerRoster[8], 9, 9);
  int square = 0;
  for (Unit& enemy : EnemyRoster) {
    int column = 0;
    int row = 0;
    do {
      column = 11 + square % 3;
      row = 6 + square / 3;
      ++square;
    } while (CellAt(column, row).occupant != -1);
    PutOnSquare(enemy, column, row);
  }
  for (Unit& unit : PlayerRoster) unit.hp = 12;
  for (Unit& unit : EnemyRoster) unit.hp = 12;
}

// Battles cycle through: as loaded, skirmish, as loaded, skirmish with two
// enemies; every other time the last of these keeps a single frail enemy,
// the only way a random player ever wins.
inline void ArrangeRandomBattle(long long battle) {
  if (battle % 2 == 1) ArrangeSkirmish();
  if (battle % 8 == 3) KeepOnly({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1});
  if (battle % 8 == 7) {
    KeepOnly({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0});
    EnemyRoster[0].hp = 1;
  }
}
