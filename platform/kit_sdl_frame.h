// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the SDL2 kit draws (kit_sdl.cpp): its number, the opacity its
// draws use, whether it is played unseen, and a whole redraw asked for.
#pragma once

#include <cstdint>

// Opacity that draws use now, 0..255.
int KitSdlDrawOpacity();
// Frames are played unseen: draws do nothing (KitSetUnseen).
bool KitSdlUnseen();
// Number of the frame being drawn; grows by one at each KitFlip.
std::uint64_t KitSdlFrameNumber();
// The next frame is presented whole whatever it draws.
void KitSdlRedrawWhole();
