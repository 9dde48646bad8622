// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon for the SDL2 kit: a PNG named by the program, put on
// the window when it opens.
#include "platform/kit_sdl_icon.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_png.h"

namespace {

std::string iconPath;

}  // namespace

void KitSdlShowWindowIcon(SDL_Window* window) {
  if (window == nullptr || iconPath.empty()) {
    return;
  }
  std::string reason;
  SDL_Surface* icon = KitSdlDecodePng(iconPath, reason);
  if (icon == nullptr) {
    KitSdlWarn(iconPath + ": " + reason);
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void KitSdlSetWindowIcon(const std::string& path) {
  iconPath = path;
  SDL_Window* window = KitSdlWindow();
  if (window != nullptr) {
    KitSdlShowWindowIcon(window);
  }
}
