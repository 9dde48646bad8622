// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's window (kit_sdl_window.cpp): its place and size chosen
// once SDL knows the displays, then corrected for its frame once it shows.
// Its events keep the choices handed down up to date.
#pragma once

#include <cstdint>

#include "platform/kit_host.h"
#include "platform/kit_sdl.h"

struct SDL_WindowEvent;

struct KitSdlPlacement {
  int x = 0;
  int y = 0;
  KitSize size;
  // SDL_WINDOW_FULLSCREEN_DESKTOP or 0.
  std::uint32_t fullscreenFlag = 0;
};
KitSdlPlacement KitSdlPlaceWindow();
void KitSdlSettleWindow(SDL_Window* window);
void KitSdlHandleWindowEvent(const SDL_WindowEvent& event);
// At KitEnd, while the window is still open: the choices as they stand,
// for the news.
void KitSdlHandBackWindowChoices();
// The scaling the window choices name (KitSdlLetterbox).
KitSdlScaling KitSdlChosenScaling();
