// SPDX-License-Identifier: GPL-3.0-or-later
// Which scene the frame loop runs, and the state the timed scenes share.
#pragma once

#include <cstdint>

enum Scene : std::int32_t {
  ScenePlayerSelect = 0,
  SceneMoveTarget = 1,
  ScenePlayerWalk = 2,
  SceneUnitMenu = 3,
  SceneAttackTarget = 4,
  ScenePlayerStrike = 5,
  // 6 is not a scene.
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
extern Scene SceneId;
extern bool QuitRequested;
// Shared by every timed scene; whoever selects one sets it to 0 first.
extern std::int32_t SceneTimer;

// The start values, for a game started again in the same process.
void ResetSceneState();
