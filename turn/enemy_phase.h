// SPDX-License-Identifier: GPL-3.0-or-later
// The enemies' half of a turn, and the two turn banners.
#pragma once

#include <cstdint>

#include "core/scene.h"

extern std::int32_t FocusTimer;

void ResetEnemyPhase();
// Writes the target square and the foe's square into the map, or
// targetColumn -1 when no reachable square touches a soldier.
void FindEnemyTarget();
void DrawTurnBanner(int image);
int BannerOpacity(std::int32_t t);

void EnemyBanner(Scene& sceneId);
void EnemyFocus(Scene& sceneId);
void EnemyDecide(Scene& sceneId);
void EnemyWalk(Scene& sceneId);
void PlayerBanner(Scene& sceneId);
