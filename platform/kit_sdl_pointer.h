// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse (kit_sdl_pointer.cpp): every event seen while pumping, the
// rectangle of the window each frame is shown in (in the window's pixels),
// forgetting state at KitEnd.
#pragma once

#include <SDL2/SDL_rect.h>

union SDL_Event;

void KitSdlNotePointerEvent(const SDL_Event& event);
void KitSdlNoteShownPicture(const SDL_Rect& shown);
void KitSdlResetPointer();
