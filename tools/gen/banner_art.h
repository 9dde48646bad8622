// SPDX-License-Identifier: GPL-3.0-or-later
// The turn banners and the two ending pictures.
#pragma once

#include "tools/gen/canvas.h"

enum class BannerKind { PlayerTurn, EnemyTurn, GameOver, GameClear };

// 240 x 80 pictures drawn at (200, 200): the turn ribbons and the two endings.
Canvas MakeBanner(BannerKind kind);
