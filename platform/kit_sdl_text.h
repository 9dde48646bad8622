// SPDX-License-Identifier: GPL-3.0-or-later
// Text (kit_sdl_text.cpp): ageing of the cache at each flip, counts,
// release at KitEnd. The overlay (KitSetOverlay) is drawn last in each
// frame, at its flip.
#pragma once

#include "platform/kit_sdl.h"

void KitSdlDrawOverlay();
void KitSdlAgeTextCache();
void KitSdlCountText(KitSdlStats& stats);
void KitSdlReleaseText();
