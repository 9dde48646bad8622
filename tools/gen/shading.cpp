// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/shading.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/noise.h"

float DomeLight(float nx, float ny) {
  // z lifts the point onto a unit sphere; outside the circle it is clamped to 0. The dot product
  // with the upper-left light lies in [-1, 1] and is mapped to [0, 1]. The centre gives z = 1, d =
  // 0.52 and light 0.76.
  const float z = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
  const float lx = -0.55f;
  const float ly = -0.65f;
  const float lz = 0.52f;
  const float d = nx * lx + ny * ly + z * lz;
  return std::clamp(d * 0.5f + 0.5f, 0.0f, 1.0f);
}

Rgba PickTone(const Rgba* tones, int count, float light, int x, int y) {
  // The dither spread shrinks as count grows: four tones give ±0.075. Clamping below 1 keeps the
  // index under count; light 0.76 with four tones picks tone 3.
  const float dither = (BayerThreshold(x, y) - 0.5f) * (0.6f / static_cast<float>(count));
  const float v = std::clamp(light + dither, 0.0f, 0.999f);
  return tones[static_cast<int>(v * static_cast<float>(count))];
}

void FillShadedDome(Canvas& c, float cx, float cy, float rx, float ry, const Rgba* tones, int count,
                    Rgba ink) {
  // Drawn apart and outlined on its own, so a dome in front keeps its rim over the one behind.
  const int left = static_cast<int>(std::floor(cx - rx)) - 2;
  const int top = static_cast<int>(std::floor(cy - ry)) - 2;
  // A two-pixel margin on each side leaves room for the outline drawn around the filled pixels.
  Canvas dome = MakeCanvas(static_cast<int>(rx * 2.0f) + 6, static_cast<int>(ry * 2.0f) + 6);
  for (int j = 0; j < dome.h; ++j) {
    for (int i = 0; i < dome.w; ++i) {
      const int x = left + i;
      const int y = top + j;
      const float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float ny = (static_cast<float>(y) + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1.0f) {
        // Dithering uses canvas coordinates, not the scratch canvas's own, so the pattern lines up
        // with every other shape on c.
        SetPixel(dome, i, j, PickTone(tones, count, DomeLight(nx, ny), x, y));
      }
    }
  }
  OutlineShapes(dome, ink);
  Blit(c, dome, left, top);
}
