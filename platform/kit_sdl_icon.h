// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon (kit_sdl_icon.cpp).
#pragma once

struct SDL_Window;

// The icon chosen by KitSdlSetWindowIcon, put on a window just opened.
void KitSdlShowWindowIcon(SDL_Window* window);
