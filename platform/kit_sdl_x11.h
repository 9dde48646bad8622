// SPDX-License-Identifier: GPL-3.0-or-later
// What the kit's two files that speak to X11 itself share. SDL's window
// information brings Xlib's headers and their macros along, so only those
// two include this, below every other header.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// The window's X11 display and window; false on another video driver.
bool KitSdlX11WindowOf(SDL_Window* window, SDL_SysWMinfo& info);
// Red, green and blue in 8 bits each, where the picture's pixels keep them.
bool KitSdlX11EightBitChannels(unsigned long red, unsigned long green, unsigned long blue);
