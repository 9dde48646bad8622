// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game on the recording kit, driven frame by frame from a test,
// with the field rearranged as a case needs.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/scene.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"
#include "testsupport/game_dir.h"
#include "units/unit.h"

struct Session {
  GameDir dir;
  bool running = false;
  bool ended = false;
  // Kit calls of the last frame run.
  std::vector<std::string> frame;
  int frames = 0;

  explicit Session(const std::string& mapText = OpenFieldMapText()) : dir(mapText) {}
  ~Session() { End(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Start(unsigned seed = 1) {
    RecordReset();
    running = StartGame(seed);
    RecordTakeLog();
  }
  // Starts and leaves the title, so the player phase runs with the latch free.
  void StartInPlayerPhase(unsigned seed = 1) {
    Start(seed);
    Run(1, {KeyZ});
    Run(1, {});
  }
  void End() {
    if (ended) return;
    ended = true;
    EndGame();
  }
  // A placed pointer stays put through the frames, and after them.
  bool Run(int count, const std::vector<int>& keys, const RecordPointerRun& pointer = {}) {
    for (int i = 0; i < count && running; ++i) {
      RecordQueueKeys(1, keys, pointer);
      running = RunFrame();
      frame = RecordTakeLog();
      ++frames;
    }
    return running;
  }
  // A key held for one frame, then let go for one.
  void Tap(int key) {
    Run(1, {key});
    Run(1, {});
  }
  void Taps(int key, int times) {
    for (int i = 0; i < times; ++i) Tap(key);
  }
  // Runs until the scene changes or the limit is reached; the frames run.
  int RunUntilSceneLeaves(Scene scene, int limit = 10000) {
    int count = 0;
    while (running && SceneId == scene && count < limit) {
      Run(1, {});
      ++count;
    }
    return count;
  }
};

// Taps the arrows until the map cursor stands there; each tap is a step.
inline void MoveCursorTo(Session& s, int column, int row) {
  while (Cursor.column < column) s.Tap(KeyRight);
  while (Cursor.column > column) s.Tap(KeyLeft);
  while (Cursor.row < row) s.Tap(KeyDown);
  while (Cursor.row > row) s.Tap(KeyUp);
}

// Soldier and enemy by their number on the field, from 1.
inline Unit& Soldier(int number) { return PlayerRoster[number - 1]; }
inline Unit& Enemy(int number) { return EnemyRoster[number - 1]; }

inline void TakeOffField(Unit& unit) {
  if (unit.alive) CellAt(unit.column, unit.row).occupant = -1;
  unit.alive = 0;
  unit.ready = 0;
}

inline void PutOnSquare(Unit& unit, int column, int row) {
  if (unit.alive) CellAt(unit.column, unit.row).occupant = -1;
  unit.column = column;
  unit.row = row;
  unit.alive = 1;
  CellAt(column, row).occupant = unit.side;
}

// Leaves only the listed units of each roster on the field.
inline void KeepOnly(const std::vector<int>& soldiers, const std::vector<int>& enemies) {
  for (int i = 0; i < PlayerCount; ++i) {
    bool keep = false;
    for (int s : soldiers) keep = keep || s == i;
    if (!keep) TakeOffField(PlayerRoster[i]);
  }
  for (int i = 0; i < EnemyCount; ++i) {
    bool keep = false;
    for (int e : enemies) keep = keep || e == i;
    if (!keep) TakeOffField(EnemyRoster[i]);
  }
}

// The first seed whose next strike roll is as wished: a critical, or a hit
// that is neither critical nor a miss, or a miss.
enum class Roll { Critical, Hit, Miss };
inline unsigned SeedFor(Roll roll) {
  for (unsigned seed = 1; seed < 100000; ++seed) {
    std::srand(seed);
    int first = std::rand() % 10;
    int second = std::rand() % 10;
    if (roll == Roll::Critical && first < 2) return seed;
    if (roll == Roll::Hit && first >= 2 && second != 0) return seed;
    if (roll == Roll::Miss && first >= 2 && second == 0) return seed;
  }
  return 0;
}
