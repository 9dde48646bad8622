// SPDX-License-Identifier: GPL-3.0-or-later
// The picture drawn in software, enlarged into the window's own pixels
// (kit_sdl_scaler.cpp).
#pragma once

#include <SDL2/SDL_rect.h>

struct SDL_Surface;

// Whether the window's pixels are the picture's (ARGB8888), red, green
// and blue in the same bits, so the kit can enlarge into them itself.
bool KitSdlTakesPicturePixels(const SDL_Surface* window);
// A part of the picture into such a window's pixels, where `shown` puts
// the whole: by whole pixels at a whole scale, sharply at any other.
// Returns the rectangle of the window it changed.
SDL_Rect KitSdlEnlargePart(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
                           const SDL_Rect& shown);
