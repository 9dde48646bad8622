// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard (kit_sdl_keys.cpp): events seen while pumping, focus, and
// forgetting state at KitEnd. Keys that switch the window's mode never
// reach the game, and focus lost counts every held key and button as
// released until it is let go and pressed again.
#pragma once

struct SDL_KeyboardEvent;

void KitSdlHandleKeyEvent(const SDL_KeyboardEvent& key);
void KitSdlNoteFocus(bool focused);
void KitSdlResetKeys();
