// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files decoded for the SDL2 kit (kit_sdl_png.cpp).
#pragma once

#include <string>

struct SDL_Surface;

// A PNG file's pixels, or null with the reason it cannot be drawn.
SDL_Surface* KitSdlDecodePng(const std::string& path, std::string& reason);
