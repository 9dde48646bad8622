// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing (kit_sdl_pacing.cpp): set up at KitInit, and again when the
// window changes display, then a wait at the end of every frame.
#pragma once

void KitSdlStartPacing();
void KitSdlChoosePacing();
void KitSdlPaceFrame(bool presented);
void KitSdlStopPacing();
