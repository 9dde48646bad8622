// SPDX-License-Identifier: GPL-3.0-or-later
// Images (kit_sdl_images.cpp): counts for the stats and release of
// everything at KitEnd.
#pragma once

#include "platform/kit_sdl.h"

void KitSdlCountImages(KitSdlStats& stats);
void KitSdlReleaseImages();
