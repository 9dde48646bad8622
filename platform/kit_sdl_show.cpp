// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's 640 x 480 picture goes in a window, and how a picture
// drawn in software gets there: enlarged by the kit straight into the
// window's own pixels (kit_sdl_scaler.cpp), only where it changed.
#include "platform/kit_sdl_show.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"
#include "platform/kit_sdl_display_list.h"
#include "platform/kit_sdl_scaler.h"
#include "platform/kit_sdl_window.h"

namespace {

// The window's pixels the picture was last shown in, whole; another
// surface (SDL makes a new one when the window is resized) or size holds
// nothing of it yet.
struct ShownOn {
  SDL_Surface* pixels = nullptr;
  int width = 0;
  int height = 0;
};

ShownOn shownOn;
std::vector<SDL_Rect> changed;

// SDL's copy takes the picture's alpha along, which a compositor would
// see through.
void MakeOpaque(SDL_Surface* window, const SDL_Rect& area) {
  std::uint32_t opaque = window->format->Amask;
  if (opaque == 0 || window->format->BytesPerPixel != 4 || SDL_MUSTLOCK(window)) {
    return;
  }
  SDL_Rect inside;
  SDL_Rect whole{0, 0, window->w, window->h};
  if (SDL_IntersectRect(&area, &whole, &inside) == SDL_FALSE) {
    return;
  }
  for (int y = inside.y; y < inside.y + inside.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(window->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * window->pitch);
    for (int x = inside.x; x < inside.x + inside.w; ++x) row[x] |= opaque;
  }
}

// The black bars around the picture in a window of this many pixels; a
// bar the picture leaves no room for has no width or no height.
std::array<SDL_Rect, 4> LetterboxBars(int width, int height, const SDL_Rect& shown) {
  return {{
      {0, 0, width, shown.y},
      {0, shown.y + shown.h, width, height - shown.y - shown.h},
      {0, shown.y, shown.x, shown.h},
      {shown.x + shown.w, shown.y, width - shown.x - shown.w, shown.h},
  }};
}

void FillBars(SDL_Surface* window, const SDL_Rect& shown) {
  std::uint32_t black = SDL_MapRGB(window->format, 0, 0, 0);
  for (const SDL_Rect& bar : LetterboxBars(window->w, window->h, shown)) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, black);
  }
}

// SDL's scaled copy, whole, serves a window whose pixels are laid out
// otherwise, and one the picture is shrunk into at whole scales only, as
// it always was; it gives the same pixels the kit's own would, slower.
bool SdlCopies(const SDL_Surface* window, const SDL_Rect& shown) {
  return !KitSdlTakesPicturePixels(window) ||
         (shown.w < KitScreenWidth && KitSdlChosenScaling() == KitSdlScaling::Integer);
}

}  // namespace

KitSdlShown KitSdlLetterbox(KitSize window, KitSdlScaling scaling) {
  long long width = std::max(window.width, 1);
  long long height = std::max(window.height, 1);
  int scale = static_cast<int>(std::min(width / KitScreenWidth, height / KitScreenHeight));
  KitSdlShown shown;
  if (scaling == KitSdlScaling::Integer && scale >= 1) {
    shown.width = KitScreenWidth * scale;
    shown.height = KitScreenHeight * scale;
  } else if (width * KitScreenHeight <= height * KitScreenWidth) {
    // As wide as the window, or as high, and 4:3 to the nearest pixel.
    shown.width = static_cast<int>(width);
    shown.height =
        static_cast<int>((width * KitScreenHeight + KitScreenWidth / 2) / KitScreenWidth);
  } else {
    shown.height = static_cast<int>(height);
    shown.width =
        static_cast<int>((height * KitScreenWidth + KitScreenHeight / 2) / KitScreenHeight);
  }
  shown.width = std::max(shown.width, 1);
  shown.height = std::max(shown.height, 1);
  shown.x = (window.width - shown.width) / 2;
  shown.y = (window.height - shown.height) / 2;
  return shown;
}

bool KitSdlAtWholeScale(const SDL_Rect& shown) {
  int scale = shown.w / KitScreenWidth;
  return scale >= 1 && shown.w == KitScreenWidth * scale && shown.h == KitScreenHeight * scale;
}

SDL_Rect KitSdlShownIn(int width, int height) {
  KitSdlShown shown = KitSdlLetterbox({width, height}, KitSdlChosenScaling());
  return {shown.x, shown.y, shown.width, shown.height};
}

SDL_Rect KitSdlShowPicture(SDL_Surface* picture, SDL_Window* window,
                           const std::vector<KitSdlRect>* parts) {
  SDL_Surface* pixels = SDL_GetWindowSurface(window);
  if (pixels == nullptr) {
    shownOn = ShownOn{};
    return {};
  }
  SDL_Rect shown = KitSdlShownIn(pixels->w, pixels->h);
  bool sdlCopies = SdlCopies(pixels, shown);
  bool same = shownOn.pixels == pixels && shownOn.width == pixels->w &&
              shownOn.height == pixels->h && !sdlCopies;
  if (parts != nullptr && same) {
    changed.clear();
    for (const KitSdlRect& part : *parts) {
      SDL_Rect to = KitSdlEnlargePart(picture, {part.x, part.y, part.w, part.h}, pixels, shown);
      if (to.w > 0 && to.h > 0) changed.push_back(to);
    }
    SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    return shown;
  }
  FillBars(pixels, shown);
  if (sdlCopies) {
    SDL_BlitScaled(picture, nullptr, pixels, &shown);
    MakeOpaque(pixels, shown);
  } else {
    KitSdlEnlargePart(picture, {0, 0, KitScreenWidth, KitScreenHeight}, pixels, shown);
  }
  SDL_UpdateWindowSurface(window);
  shownOn = {pixels, pixels->w, pixels->h};
  return shown;
}

void KitSdlForgetShownPicture() {
  shownOn = ShownOn{};
  changed = {};
}
