// SPDX-License-Identifier: GPL-3.0-or-later
// An enemy's intent, for the opponents that think (Tactician and Pack):
// while the view comes to an enemy, before it moves, a dotted line from it
// to the soldier it will strike and a mark over that soldier. Asked of the
// opponent as the enemy's turn asks it, so it shows what then happens. An
// aid (enemy_intent); Classic's enemies keep their plain rule, unshown.
#pragma once

#include "core/scene.h"

// Its pictures, with the aids'; nothing when no aids are used.
void LoadIntentPictures();
void ReleaseIntentPictures();
// As a battle starts.
void ResetEnemyIntent();
// After a frame's scene; before is the scene the frame ran, which drew
// the field from the view at (viewColumn, viewRow).
void DrawEnemyIntent(Scene before, int viewColumn, int viewRow);
