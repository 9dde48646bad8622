// SPDX-License-Identifier: GPL-3.0-or-later
// The picture drawn in software, enlarged into the window's own pixels a
// changed part at a time. At a whole scale each pixel becomes a square of
// that size. At any other scale it is enlarged sharply: as if by whole
// pixels to the next whole scale up, then smoothly down to the size shown,
// so that a pixel's edge is blurred over one pixel of the window at most
// and the rest of it stays as drawn. SDL's general-purpose scaled copy
// would do either pixel by pixel at several times the cost.
#include "platform/kit_sdl_scaler.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl_show.h"

namespace {

// Weights are 256ths.
constexpr int WholeWeight = 256;

std::uint32_t* PixelRow(SDL_Surface* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

// Each pixel of the part becomes a scale x scale square at the letterbox's
// origin: one row is widened, then copied down.
template <int Scale>
void EnlargeRows(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window, SDL_Point at,
                 std::uint32_t opaque) {
  std::size_t rowBytes = static_cast<std::size_t>(part.w) * Scale * sizeof(std::uint32_t);
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint32_t* from = PixelRow(picture, y) + part.x;
    int top = at.y + y * Scale;
    std::uint32_t* to = PixelRow(window, top) + at.x + part.x * Scale;
    for (int x = 0; x < part.w; ++x) {
      std::uint32_t pixel = from[x] | opaque;
      for (int i = 0; i < Scale; ++i) *to++ = pixel;
    }
    const std::uint32_t* widened = PixelRow(window, top) + at.x + part.x * Scale;
    for (int i = 1; i < Scale; ++i) {
      std::memcpy(PixelRow(window, top + i) + at.x + part.x * Scale, widened, rowBytes);
    }
  }
}

void EnlargeAnyScale(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window, SDL_Point at,
                     int scale, std::uint32_t opaque) {
  for (int y = part.y; y < part.y + part.h; ++y) {
    const std::uint32_t* from = PixelRow(picture, y) + part.x;
    for (int i = 0; i < scale; ++i) {
      std::uint32_t* to = PixelRow(window, at.y + y * scale + i) + at.x + part.x * scale;
      for (int x = 0; x < part.w; ++x) {
        std::uint32_t pixel = from[x] | opaque;
        for (int j = 0; j < scale; ++j) *to++ = pixel;
      }
    }
  }
}

SDL_Rect EnlargeWhole(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
                      const SDL_Rect& shown) {
  int scale = shown.w / KitScreenWidth;
  SDL_Point at{shown.x, shown.y};
  std::uint32_t opaque = window->format->Amask;
  switch (scale) {
    case 1: EnlargeRows<1>(picture, part, window, at, opaque); break;
    case 2: EnlargeRows<2>(picture, part, window, at, opaque); break;
    case 3: EnlargeRows<3>(picture, part, window, at, opaque); break;
    default: EnlargeAnyScale(picture, part, window, at, scale, opaque); break;
  }
  return {shown.x + part.x * scale, shown.y + part.y * scale, part.w * scale, part.h * scale};
}

// What a column (or row) of the window shows: the picture's pixel first,
// blended with the one at second by weight 256ths, and which of the
// window's columns each of the picture's reaches.
struct Tap {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::uint16_t weight = 0;
};

struct Axis {
  int picture = 0;
  int shown = 0;
  std::vector<Tap> taps;
  std::vector<int> reachFrom;
  std::vector<int> reachTo;
};

// Enlarged by the next whole scale up, the picture's pixel i covers
// i * scale to (i + 1) * scale - 1; each of the window's pixels samples
// that between the two nearest at its centre, exactly in whole numbers.
void MakeAxis(Axis& axis, int picture, int shown) {
  if (axis.picture == picture && axis.shown == shown) {
    return;
  }
  axis.picture = picture;
  axis.shown = shown;
  axis.taps.assign(static_cast<std::size_t>(shown), Tap{});
  axis.reachFrom.assign(static_cast<std::size_t>(picture), INT_MAX);
  axis.reachTo.assign(static_cast<std::size_t>(picture), 0);
  long long scale = std::max((shown + picture - 1) / picture, 1);
  long long enlarged = scale * picture;
  long long span = 2LL * shown;
  for (int i = 0; i < shown; ++i) {
    long long at = std::clamp((2LL * i + 1) * enlarged - shown, 0LL, (enlarged - 1) * span);
    long long pixel = at / span;
    long long weight = ((at % span) * WholeWeight + shown) / span;
    Tap tap;
    tap.first = static_cast<std::uint16_t>(pixel / scale);
    tap.second = static_cast<std::uint16_t>(std::min<long long>((pixel + 1) / scale, picture - 1));
    tap.weight = tap.first == tap.second ? 0 : static_cast<std::uint16_t>(weight);
    axis.taps[static_cast<std::size_t>(i)] = tap;
    for (int used : {tap.first, tap.weight > 0 ? tap.second : tap.first}) {
      int& from = axis.reachFrom[static_cast<std::size_t>(used)];
      int& to = axis.reachTo[static_cast<std::size_t>(used)];
      from = std::min(from, i);
      to = std::max(to, i + 1);
    }
  }
}

// The window's pixels from..to - 1 that the picture's start..end - 1 reach.
void Reach(const Axis& axis, int start, int end, int& from, int& to) {
  from = INT_MAX;
  to = 0;
  for (int i = start; i < end; ++i) {
    from = std::min(from, axis.reachFrom[static_cast<std::size_t>(i)]);
    to = std::max(to, axis.reachTo[static_cast<std::size_t>(i)]);
  }
}

// Red, green and blue in 16 bits each, with room to be weighed.
std::uint64_t Spread(std::uint32_t pixel) {
  return (pixel & 0xFFu) | (std::uint64_t{pixel & 0xFF00u} << 8) |
         (std::uint64_t{pixel & 0xFF0000u} << 16);
}

std::uint32_t Lane(std::uint64_t spread, int lane) {
  return static_cast<std::uint32_t>(spread >> (16 * lane)) & 0xFFFFu;
}

struct Sharp {
  Axis across;
  Axis down;
  // A row of the picture widened to the window's columns, in 256ths: the
  // two that a window row blends, and which rows of the picture they are.
  std::vector<std::uint64_t> widened[2];
  int widenedRow[2] = {-1, -1};
};

Sharp sharp;

void Widen(SDL_Surface* picture, int row, int from, int to, std::vector<std::uint64_t>& out) {
  const std::uint32_t* pixels = PixelRow(picture, row);
  out.resize(static_cast<std::size_t>(to - from));
  for (int x = from; x < to; ++x) {
    const Tap& tap = sharp.across.taps[static_cast<std::size_t>(x)];
    std::uint64_t weight = tap.weight;
    out[static_cast<std::size_t>(x - from)] =
        Spread(pixels[tap.first]) * (WholeWeight - weight) + Spread(pixels[tap.second]) * weight;
  }
}

// The widened row of the picture's row, made in the slot that holds
// neither it nor `other`, the row needed beside it.
const std::vector<std::uint64_t>& WidenedRow(SDL_Surface* picture, int row, int other, int from,
                                             int to) {
  for (int slot = 0; slot < 2; ++slot) {
    if (sharp.widenedRow[slot] == row) return sharp.widened[slot];
  }
  int slot = sharp.widenedRow[0] == other ? 1 : 0;
  Widen(picture, row, from, to, sharp.widened[slot]);
  sharp.widenedRow[slot] = row;
  return sharp.widened[slot];
}

SDL_Rect EnlargeSharply(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
                        const SDL_Rect& shown) {
  MakeAxis(sharp.across, KitScreenWidth, shown.w);
  MakeAxis(sharp.down, KitScreenHeight, shown.h);
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  Reach(sharp.across, part.x, part.x + part.w, left, right);
  Reach(sharp.down, part.y, part.y + part.h, top, bottom);
  if (left >= right || top >= bottom) {
    return {};
  }
  // Each part widens its own columns.
  sharp.widenedRow[0] = sharp.widenedRow[1] = -1;
  std::uint32_t opaque = window->format->Amask;
  for (int y = top; y < bottom; ++y) {
    const Tap& tap = sharp.down.taps[static_cast<std::size_t>(y)];
    int other = tap.weight == 0 ? -1 : tap.second;
    const std::vector<std::uint64_t>& upper = WidenedRow(picture, tap.first, other, left, right);
    const std::vector<std::uint64_t>& lower =
        tap.weight == 0 ? upper : WidenedRow(picture, tap.second, tap.first, left, right);
    std::uint32_t* to = PixelRow(window, shown.y + y) + shown.x + left;
    std::uint32_t below = WholeWeight - tap.weight;
    for (int x = 0; x < right - left; ++x) {
      std::uint64_t a = upper[static_cast<std::size_t>(x)];
      std::uint64_t b = lower[static_cast<std::size_t>(x)];
      std::uint32_t pixel = opaque;
      for (int lane = 0; lane < 3; ++lane) {
        std::uint32_t value = (Lane(a, lane) * below + Lane(b, lane) * tap.weight + 32768u) >> 16;
        pixel |= value << (8 * lane);
      }
      to[x] = pixel;
    }
  }
  return {shown.x + left, shown.y + top, right - left, bottom - top};
}

}  // namespace

bool KitSdlTakesPicturePixels(const SDL_Surface* window) {
  const SDL_PixelFormat* format = window->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0xFF00u &&
         format->Bmask == 0xFFu && !SDL_MUSTLOCK(window);
}

SDL_Rect KitSdlEnlargePart(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
                           const SDL_Rect& shown) {
  return KitSdlAtWholeScale(shown) ? EnlargeWhole(picture, part, window, shown)
                                   : EnlargeSharply(picture, part, window, shown);
}
