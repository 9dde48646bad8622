// SPDX-License-Identifier: GPL-3.0-or-later
// Game pads (kit_sdl_gamepad.cpp), read as the keys they stand for: the
// D-pad and left stick as the arrows, the south button as Z, the east one
// as X.
#pragma once

#include <cstdint>

union SDL_Event;

void KitSdlStartGamepads();
void KitSdlHandleGamepadEvent(const SDL_Event& event);
// Sets the keys that the pads hold, or pressed since the last read.
void KitSdlReadGamepads(std::uint8_t keys[256]);
// Whether any pad is open: its state is read only when events are pumped.
bool KitSdlGamepadsOpen();
void KitSdlForgetGamepadPresses();
void KitSdlStopGamepads();
