// SPDX-License-Identifier: GPL-3.0-or-later
// The three screens the dispatcher runs itself.
#pragma once

#include "core/scene.h"

void Title(Scene& sceneId);
void GameOver();
void GameClear();
