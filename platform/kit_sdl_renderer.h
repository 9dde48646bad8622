// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer the SDL2 kit draws with (kit_sdl_renderer.cpp): the
// accelerated or the software one, as KitSdlSetRendererChoice, the window
// choices and the machine decide.
#pragma once

#include <optional>

#include "platform/kit_sdl.h"

struct SDL_Surface;

// The look at the machine's OpenGL, taken before SDL starts.
void KitSdlProbeRenderer();
// Whether the renderer tried first draws with OpenGL. SDL opens a window
// made without OpenGL a second time for it, and the first one flashes on
// the screen, so the window is made for it from the start.
bool KitSdlRendererWantsOpenGl();
// Drawing in software, the renderer draws onto `picture`, which the kit
// shows in the window itself (KitSdlShowPicture); otherwise it draws in
// the window. Software that the window cannot show falls back on the
// accelerated renderer, and --verbose says so. Null, when OpenGL turned
// out no GPU in a window made for it, asks for a window made anew.
SDL_Renderer* KitSdlCreateRenderer(SDL_Window* window, SDL_Surface* picture);
// The window choices' renderer, below the player's choice for the run.
void KitSdlSetSavedRendererChoice(std::optional<KitSdlRendererOption> option);
