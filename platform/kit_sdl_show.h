// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's picture goes in a window, and how a picture drawn in
// software gets there (kit_sdl_show.cpp).
#pragma once

#include <SDL2/SDL_rect.h>

#include <vector>

#include "platform/kit_sdl_display_list.h"

struct SDL_Surface;
struct SDL_Window;

// The rectangle of a window of this many pixels that the picture fills,
// at the scaling chosen.
SDL_Rect KitSdlShownIn(int width, int height);
// Whether the picture is shown there at a whole scale, 1x or more.
bool KitSdlAtWholeScale(const SDL_Rect& shown);
// Shows a picture drawn in software in the window's own pixels, enlarged
// to the letterbox: only the parts given, if the window still holds the
// rest as last shown, else whole with its black bars. Returns the
// letterbox, empty when the window has no pixels to show it in.
SDL_Rect KitSdlShowPicture(SDL_Surface* picture, SDL_Window* window,
                           const std::vector<KitSdlRect>* parts);
// The window the picture was shown in goes.
void KitSdlForgetShownPicture();
