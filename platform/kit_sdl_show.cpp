// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game's 640 x 480 picture goes in a window, and how a picture
// drawn in software gets there: enlarged by whole pixels straight into
// the window's own pixels, only where it changed. SDL's general-purpose
// scaled copy would do the same pixel by pixel at several times the cost,
// and over the whole window at every change.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl_parts.h"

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

std::uint32_t* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// The picture's pixels (ARGB8888) are the window's as they are when the
// window keeps red, green and blue in the same bits; an alpha channel
// there is made opaque, for a compositor would see through it.
bool TakesPicturePixels(const SDL_Surface* window) {
  const SDL_PixelFormat* format = window->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u &&
         format->Bmask == 0xFFu && !SDL_MUSTLOCK(window);
}

// Each pixel of the part becomes a scale x scale square at the letterbox's
// origin: one row is widened, then copied down.
template <int Scale>
void EnlargeRows(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window, SDL_Point at,
                 std::uint32_t opaque) {
  std::size_t rowBytes = static_cast<std::size_t>(part.w) * Scale * sizeof(std::uint32_t);
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint32_t* from = Row(picture, y) + part.x;
    int top = at.y + y * Scale;
    std::uint32_t* to = Row(window, top) + at.x + part.x * Scale;
    for (int x = 0; x < part.w; ++x) {
      std::uint32_t pixel = from[x] | opaque;
      for (int i = 0; i < Scale; ++i) *to++ = pixel;
    }
    const std::uint32_t* widened = Row(window, top) + at.x + part.x * Scale;
    for (int i = 1; i < Scale; ++i) {
      std::memcpy(Row(window, top + i) + at.x + part.x * Scale, widened, rowBytes);
    }
  }
}

void EnlargeAnyScale(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window, SDL_Point at,
                     int scale, std::uint32_t opaque) {
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint32_t* from = Row(picture, y) + part.x;
    for (int i = 0; i < scale; ++i) {
      std::uint32_t* to = Row(window, at.y + y * scale + i) + at.x + part.x * scale;
      for (int x = 0; x < part.w; ++x) {
        std::uint32_t pixel = from[x] | opaque;
        for (int j = 0; j < scale; ++j) *to++ = pixel;
      }
    }
  }
}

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
    std::uint32_t* row = Row(window, y) + inside.x;
    for (int x = 0; x < inside.w; ++x) row[x] |= opaque;
  }
}

// A part of the picture into the window, where `shown` puts the whole.
// SDL's scaled copy serves a window whose pixels are laid out otherwise
// and one smaller than the picture; it gives the same pixels, slower.
void Enlarge(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
             const SDL_Rect& shown) {
  int scale = shown.w / KitScreenWidth;
  if (scale < 1 || !TakesPicturePixels(window)) {
    SDL_Rect to = shown;
    if (part.w != KitScreenWidth || part.h != KitScreenHeight) {
      to = {shown.x + part.x * scale, shown.y + part.y * scale, part.w * scale, part.h * scale};
    }
    SDL_BlitScaled(picture, &part, window, &to);
    MakeOpaque(window, to);
    return;
  }
  SDL_Point at{shown.x, shown.y};
  std::uint32_t opaque = window->format->Amask;
  switch (scale) {
    case 1: EnlargeRows<1>(picture, part, window, at, opaque); break;
    case 2: EnlargeRows<2>(picture, part, window, at, opaque); break;
    case 3: EnlargeRows<3>(picture, part, window, at, opaque); break;
    default: EnlargeAnyScale(picture, part, window, at, scale, opaque); break;
  }
}

// The black bars around the picture.
void FillBars(SDL_Surface* window, const SDL_Rect& shown) {
  std::uint32_t black = SDL_MapRGB(window->format, 0, 0, 0);
  for (const SDL_Rect& bar : KitSdlLetterboxBars(window->w, window->h, shown)) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, black);
  }
}

}  // namespace

std::array<SDL_Rect, 4> KitSdlLetterboxBars(int width, int height, const SDL_Rect& shown) {
  return {{
      {0, 0, width, shown.y},
      {0, shown.y + shown.h, width, height - shown.y - shown.h},
      {0, shown.y, shown.x, shown.h},
      {shown.x + shown.w, shown.y, width - shown.x - shown.w, shown.h},
  }};
}

SDL_Rect KitSdlLetterbox(int width, int height) {
  double fit = std::min(static_cast<double>(width) / KitScreenWidth,
                        static_cast<double>(height) / KitScreenHeight);
  double scale = fit >= 1.0 ? std::floor(fit) : fit;
  int shownWidth = static_cast<int>(std::lround(KitScreenWidth * scale));
  int shownHeight = static_cast<int>(std::lround(KitScreenHeight * scale));
  return {(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

SDL_Rect KitSdlShowPicture(SDL_Surface* picture, SDL_Window* window,
                           const std::vector<KitSdlRect>* parts) {
  SDL_Surface* pixels = SDL_GetWindowSurface(window);
  if (pixels == nullptr) {
    shownOn = ShownOn{};
    return {};
  }
  SDL_Rect shown = KitSdlLetterbox(pixels->w, pixels->h);
  // Shrunk into a small window, a part does not fall on whole pixels.
  bool same = shownOn.pixels == pixels && shownOn.width == pixels->w &&
              shownOn.height == pixels->h && shown.w >= KitScreenWidth;
  if (parts != nullptr && same) {
    int scale = shown.w / KitScreenWidth;
    changed.clear();
    for (const KitSdlRect& part : *parts) {
      SDL_Rect from{part.x, part.y, part.w, part.h};
      Enlarge(picture, from, pixels, shown);
      changed.push_back(
          {shown.x + part.x * scale, shown.y + part.y * scale, part.w * scale, part.h * scale});
    }
    SDL_UpdateWindowSurfaceRects(window, changed.data(), static_cast<int>(changed.size()));
    return shown;
  }
  FillBars(pixels, shown);
  Enlarge(picture, {0, 0, KitScreenWidth, KitScreenHeight}, pixels, shown);
  SDL_UpdateWindowSurface(window);
  shownOn = {pixels, pixels->w, pixels->h};
  return shown;
}

void KitSdlForgetShownPicture() {
  shownOn = ShownOn{};
  changed = {};
}
