// SPDX-License-Identifier: GPL-3.0-or-later
// The sound effects, each layered from a few synthesizer voices.
#pragma once

#include "tools/gen/synth.h"

Samples MakeCursorSound();
Samples MakeMenuSound();
Samples MakeConfirmSound();
Samples MakeCancelSound();
// Footsteps: a soldier's light one, and an enemy's heavier one.
Samples MakeStepSound();
Samples MakeEnemyStepSound();
Samples MakeHitSound();
Samples MakeCriticalSound();
Samples MakeMissSound();
Samples MakeFallSound();
// The turn banners: a dark call for the enemies, a bright one for the player.
Samples MakeEnemyTurnSound();
Samples MakePlayerTurnSound();
