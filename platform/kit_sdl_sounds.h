// SPDX-License-Identifier: GPL-3.0-or-later
// Sounds (kit_sdl_sounds.cpp): counts for the stats, release at KitEnd,
// and the player's volumes put on every sound.
#pragma once

#include "platform/kit_sdl.h"

void KitSdlReleaseSounds();
void KitSdlCountSounds(KitSdlStats& stats);
// Puts the player's volumes on every sound again, once they have changed.
void KitSdlApplySoundVolumes();
