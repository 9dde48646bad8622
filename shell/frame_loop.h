// The program's one loop: start-up, a frame at a time, shut-down.
#pragma once

#include <cstdint>
#include <optional>

enum SceneNumber : std::int32_t {
  ScenePlayerSelect = 0,
  SceneMoveTarget = 1,
  ScenePlayerWalk = 2,
  SceneUnitMenu = 3,
  SceneAttackTarget = 4,
  ScenePlayerStrike = 5,
  SceneSystemMenu = 7,
  SceneEnemyBanner = 8,
  SceneEnemyFocus = 9,
  SceneEnemyDecide = 10,
  SceneEnemyWalk = 11,
  SceneEnemyStrike = 12,
  ScenePlayerBanner = 13,
  SceneEnemyReachView = 14,
  SceneGameOver = 15,
  SceneGameClear = 16,
  SceneTitle = 17,
};

// The scene run by the next frame; a handler's change takes effect then.
extern std::int32_t SceneId;
extern bool QuitRequested;
// Shared by every timed scene; whoever selects one sets it to 0 first.
extern std::int32_t SceneTimer;

// Opens the kit and loads everything. The seed reproduces a battle; without
// one the clock seeds it. False when the first flip failed.
bool StartGame(std::optional<unsigned> seed);
// One frame; false once the loop has ended.
bool RunFrame();
void EndGame();
int RunGame();
