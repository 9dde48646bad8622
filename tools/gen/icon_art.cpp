// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/icon_art.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/noise.h"
#include "tools/gen/palette.h"
#include "tools/gen/unit_art.h"

namespace {

constexpr int CellSize = 32;
// The swordsman, facing the viewer, feet together.
constexpr int FigureKind = 0;
constexpr int FigureRow = 0;
constexpr int FigureColumn = 1;

// Depth of a pixel centre inside a rounded square filling the canvas:
// negative outside, growing toward the middle.
float DepthInside(int x, int y, int size, float radius) {
  const float half = static_cast<float>(size) / 2.0f;
  const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - radius);
  const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return radius - outside - std::min(std::max(qx, qy), 0.0f);
}

void DrawBadge(Canvas& c) {
  const int size = c.w;
  const float rim = static_cast<float>(std::max(1, size / 32));
  const float radius = static_cast<float>(size) / 6.0f;
  for (int y = 0; y < size; ++y) {
    // Dusk from the top down, the bands meeting in a dither like the title's sky.
    const float t = static_cast<float>(y) / static_cast<float>(size);
    for (int x = 0; x < size; ++x) {
      const float depth = DepthInside(x, y, size, radius);
      if (depth <= 0.0f) {
        continue;
      }
      Rgba tone = t < 0.45f ? pal::Night : pal::MagicDeep;
      if (t >= 0.3f && t < 0.45f && BayerThreshold(x, y) < (t - 0.3f) / 0.15f) {
        tone = pal::MagicDeep;
      }
      if (t > 0.8f) {
        tone = BayerThreshold(x, y) < (t - 0.8f) / 0.1f ? pal::GreenDark : tone;
      }
      if (depth <= rim) {
        tone = pal::Ink;
      } else if (depth <= 2.0f * rim) {
        tone = pal::Gold;
      }
      SetPixel(c, x, y, tone);
    }
  }
}

// Each pixel the mean of a 2 x 2 block, weighted by coverage, so small
// sizes keep the figure's shape rather than dropping every other pixel.
Canvas HalveSize(const Canvas& big) {
  Canvas small = MakeCanvas(big.w / 2, big.h / 2);
  for (int y = 0; y < small.h; ++y) {
    for (int x = 0; x < small.w; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < 4; ++k) {
        const Rgba p = GetPixel(big, 2 * x + k % 2, 2 * y + k / 2);
        r += p.r * p.a;
        g += p.g * p.a;
        b += p.b * p.a;
        a += p.a;
      }
      if (a > 0) {
        SetPixel(small, x, y,
                 Rgba{static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                      static_cast<uint8_t>(b / a), static_cast<uint8_t>(a / 4)});
      }
    }
  }
  return small;
}

}  // namespace

Canvas MakeIcon(int size) {
  // Below one cell the figure cannot be drawn whole, pixel for pixel.
  if (size < CellSize) {
    return HalveSize(MakeIcon(size * 2));
  }
  Canvas c = MakeCanvas(size, size);
  DrawBadge(c);
  const int scale = size / CellSize;
  const Canvas figure = ScaleNearest(MakeUnitCell(FigureKind, FigureRow, FigureColumn), scale);
  const int at = (size - figure.w) / 2;
  Blit(c, figure, at, at);
  return c;
}
