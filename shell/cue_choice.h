// SPDX-License-Identifier: GPL-3.0-or-later
// Which sounds a frame calls for, judged from what it changed: the scene,
// the cursor's square, the menu's highlight, a walker's step, a strike's
// outcome, a unit's fall. The scenes know nothing of it.
#pragma once

#include <bitset>

#include "core/scene.h"

enum class Cue {
  CursorStep,
  MenuMove,
  Confirm,
  Cancel,
  Step,
  EnemyStep,
  Hit,
  Critical,
  Miss,
  Fall,
  EnemyTurn,
  PlayerTurn,
  Victory,
  Defeat,
};
constexpr int CueCount = static_cast<int>(Cue::Defeat) + 1;
using Cues = std::bitset<CueCount>;

enum class Music { None, Title, Battle };
constexpr int MusicCount = static_cast<int>(Music::Battle) + 1;

// What a frame leaves behind that its sounds go by.
struct SoundFacts {
  Scene scene = SceneTitle;
  int cursorColumn = 0;
  int cursorRow = 0;
  int menuIndex = 0;
  Scene menuReturn = ScenePlayerSelect;
  // Soldiers alive and ready to act; units of either side alive.
  int readySoldiers = 0;
  int aliveUnits = 0;
  // Where the selected soldier and enemy stand; -1 for none.
  int soldierColumn = -1;
  int soldierRow = -1;
  int enemyColumn = -1;
  int enemyRow = -1;
  // The last strike's outcome.
  bool critical = false;
  int damage = 0;
};

// The facts as the program-wide state holds them now.
SoundFacts ReadSoundFacts();
// The cues of a frame that began with before (as the frame before it left
// things) and ended with after.
Cues ChooseCues(const SoundFacts& before, const SoundFacts& after);
// The music a scene plays: the title's theme on the title, none on the
// endings, the battle's music on every scene of the battle.
Music MusicFor(Scene scene);
