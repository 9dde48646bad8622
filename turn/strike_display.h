// SPDX-License-Identifier: GPL-3.0-or-later
// The 30 frames that show a strike, and the end of the battle.
#pragma once

#include "core/scene.h"

void PlayerStrike(Scene& sceneId);
void EnemyStrike(Scene& sceneId);
