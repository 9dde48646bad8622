// SPDX-License-Identifier: GPL-3.0-or-later
// What a window should show of the game's picture, by the plainest rules,
// for the kit's own to be checked against: integer, each pixel a square of
// the largest whole scale that fits; fit, the picture first enlarged by
// the next whole scale up, pixel by pixel, then each of the window's
// pixels blended from the four nearest at its centre, in 256ths. Amid
// black, in 0x00RRGGBB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_sdl.h"

// Where the window's pixel `at` of `shown` samples a picture `picture`
// pixels long, enlarged by the next whole scale up: between the enlarged
// pixels first and second, the second weighed in 256ths.
struct SharpSample {
  int scale;
  int first;
  int second;
  int weight;
  // The centre lies nearer the second, exactly.
  bool nearerSecond;
};

inline SharpSample SampleAt(int at, int shown, int picture) {
  long long scale = std::max((shown + picture - 1) / picture, 1);
  long long enlarged = scale * picture;
  long long span = 2LL * shown;
  long long centre = std::clamp((2LL * at + 1) * enlarged - shown, 0LL, (enlarged - 1) * span);
  long long pixel = centre / span;
  return {static_cast<int>(scale), static_cast<int>(pixel),
          static_cast<int>(std::min(pixel + 1, enlarged - 1)),
          static_cast<int>(((centre % span) * 256 + shown) / span), centre % span * 2 >= span};
}

// The window's pixels for the back buffer `back` (640 x 480, 0x00RRGGBB).
inline std::vector<std::uint32_t> ShownPicture(const std::vector<std::uint32_t>& back,
                                               KitSize window, KitSdlScaling scaling) {
  KitSdlShown shown = KitSdlLetterbox(window, scaling);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(window.width) * window.height, 0);
  auto put = [&](int x, int y, std::uint32_t pixel) {
    out[static_cast<std::size_t>(shown.y + y) * window.width + shown.x + x] = pixel;
  };
  if (scaling == KitSdlScaling::Integer) {
    int scale = std::max(shown.width / KitScreenWidth, 1);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        put(x, y, back[static_cast<std::size_t>(y / scale) * KitScreenWidth + x / scale]);
      }
    }
    return out;
  }
  int scaleX = SampleAt(0, shown.width, KitScreenWidth).scale;
  int scaleY = SampleAt(0, shown.height, KitScreenHeight).scale;
  int enlargedWidth = KitScreenWidth * scaleX;
  std::vector<std::uint32_t> enlarged(static_cast<std::size_t>(enlargedWidth) * KitScreenHeight *
                                      scaleY);
  for (int y = 0; y < KitScreenHeight * scaleY; ++y) {
    for (int x = 0; x < enlargedWidth; ++x) {
      enlarged[static_cast<std::size_t>(y) * enlargedWidth + x] =
          back[static_cast<std::size_t>(y / scaleY) * KitScreenWidth + x / scaleX];
    }
  }
  auto at = [&](int row, int column) {
    return enlarged[static_cast<std::size_t>(row) * enlargedWidth + column];
  };
  std::vector<SharpSample> columns;
  for (int x = 0; x < shown.width; ++x) columns.push_back(SampleAt(x, shown.width, KitScreenWidth));
  for (int y = 0; y < shown.height; ++y) {
    SharpSample down = SampleAt(y, shown.height, KitScreenHeight);
    for (int x = 0; x < shown.width; ++x) {
      const SharpSample& across = columns[static_cast<std::size_t>(x)];
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        auto channel = [&](std::uint32_t value) { return (value >> shift) & 0xFFu; };
        std::uint32_t upper = channel(at(down.first, across.first)) * (256 - across.weight) +
                              channel(at(down.first, across.second)) * across.weight;
        std::uint32_t lower = channel(at(down.second, across.first)) * (256 - across.weight) +
                              channel(at(down.second, across.second)) * across.weight;
        pixel |= ((upper * (256 - down.weight) + lower * down.weight + 32768u) >> 16) << shift;
      }
      put(x, y, pixel);
    }
  }
  return out;
}

// The most any channel of any pixel of two windows' pixels differs by.
inline int MostDifference(const std::vector<std::uint32_t>& seen,
                          const std::vector<std::uint32_t>& expected) {
  int most = seen.size() == expected.size() ? 0 : 255;
  for (std::size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
    for (int shift = 0; shift < 24 && seen[i] != expected[i]; shift += 8) {
      int off = static_cast<int>((seen[i] >> shift) & 0xFFu) -
                static_cast<int>((expected[i] >> shift) & 0xFFu);
      most = std::max(most, off < 0 ? -off : off);
    }
  }
  return most;
}
