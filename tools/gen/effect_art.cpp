// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/effect_art.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/noise.h"
#include "tools/gen/palette.h"

namespace {

constexpr int Frame = 50;
constexpr int Frames = 5;
constexpr float Pi = 3.14159265f;

struct SlashFrame {
  float from, to;  // shown stretch of the stroke, 0..1 along it
  int alpha;
  float spread;  // how far sparks have flown
};

// The stroke is drawn out, flashes at full length, then thins away from its start.
constexpr SlashFrame Slash[Frames] = {
    {0.00f, 0.30f, 255, 0.0f}, {0.00f, 0.75f, 255, 0.2f}, {0.00f, 1.00f, 255, 0.5f},
    {0.35f, 1.00f, 190, 0.8f}, {0.75f, 1.00f, 110, 1.0f},
};

Point SlashPoint(float t) {
  // A bowed curve reads as a swing; a straight stroke would read as a scratch.
  const Point a{45.0f, 4.0f};
  const Point ctl{42.0f, 42.0f};
  const Point b{4.0f, 46.0f};
  const float u = 1.0f - t;
  return {u * u * a.x + 2.0f * u * t * ctl.x + t * t * b.x,
          u * u * a.y + 2.0f * u * t * ctl.y + t * t * b.y};
}

void DrawSpark(Canvas& c, int x, int y, int size, Rgba color) {
  for (int k = -size; k <= size; ++k) {
    BlendPixel(c, x + k, y, color);
    BlendPixel(c, x, y + k, color);
  }
  BlendPixel(c, x, y, pal::White);
}

}  // namespace

Canvas MakeSlashEffect() {
  Canvas sheet = MakeCanvas(Frame * Frames, Frame);
  for (int f = 0; f < Frames; ++f) {
    const SlashFrame& s = Slash[f];
    Canvas frame = MakeCanvas(Frame, Frame);
    struct Layer {
      float width;
      Rgba color;
    };
    // Nested widths give the stroke a hot core without any blur.
    const Layer layers[] = {{12.0f, pal::Gold}, {8.0f, pal::GoldPale}, {4.0f, pal::White}};
    for (const Layer& layer : layers) {
      for (int i = 0; i <= 120; ++i) {
        const float t = static_cast<float>(i) / 120.0f;
        if (t < s.from || t > s.to) {
          continue;
        }
        const float taper = std::sin(t * Pi);
        const float w = layer.width * std::max(0.15f, taper) * (f == 3 ? 1.15f : 1.0f);
        const Point p = SlashPoint(t);
        for (int y = static_cast<int>(p.y - w); y <= static_cast<int>(p.y + w); ++y) {
          for (int x = static_cast<int>(p.x - w); x <= static_cast<int>(p.x + w); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - p.x;
            const float dy = static_cast<float>(y) + 0.5f - p.y;
            if (dx * dx + dy * dy <= w * w * 0.25f) {
              SetPixel(frame, x, y, layer.color);
            }
          }
        }
      }
    }
    // Sparks thrown off the outer side sell the impact.
    for (int k = 0; k < 7; ++k) {
      if (s.spread <= 0.0f) {
        break;
      }
      const float t = 0.15f + 0.7f * Hash01(k, 1, 300);
      const Point p = SlashPoint(t);
      const float dist = 4.0f + 14.0f * s.spread * (0.5f + Hash01(k, 2, 300));
      const int x = static_cast<int>(p.x + dist * 0.7f);
      const int y = static_cast<int>(p.y + dist * 0.45f - 4.0f);
      DrawSpark(frame, x, y, f < 4 ? 2 : 1,
                WithAlpha(k % 2 == 0 ? pal::GoldLight : pal::GoldPale, s.alpha));
    }
    for (Rgba& px : frame.px) {
      px.a = static_cast<uint8_t>(px.a * s.alpha / 255);
    }
    Blit(sheet, frame, f * Frame, 0);
  }
  return sheet;
}

Canvas MakeMagicEffect() {
  Canvas sheet = MakeCanvas(Frame * Frames, Frame);
  struct Burst {
    float core;  // radius of the glowing core
    float ring;  // radius of the shock ring
    float rays;  // length of the star rays
    int alpha;
  };
  static constexpr Burst Bursts[Frames] = {
      {4.0f, 0.0f, 0.0f, 255},   {7.0f, 11.0f, 12.0f, 255}, {10.0f, 16.0f, 23.0f, 255},
      {6.0f, 20.0f, 14.0f, 200}, {2.5f, 23.0f, 0.0f, 120},
  };
  const float cx = 25.0f;
  const float cy = 25.0f;
  for (int f = 0; f < Frames; ++f) {
    const Burst& b = Bursts[f];
    Canvas frame = MakeCanvas(Frame, Frame);
    for (int y = 0; y < Frame; ++y) {
      for (int x = 0; x < Frame; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        const float dy = static_cast<float>(y) + 0.5f - cy;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float angle = std::atan2(dy, dx);
        // Eight-pointed star: ray length falls off between the spokes.
        const float spoke = std::pow(std::fabs(std::cos(angle * 4.0f)), 12.0f);
        Rgba color{};
        if (b.ring > 0.0f && std::fabs(d - b.ring) < 1.6f) {
          color = std::fabs(d - b.ring) < 0.7f ? pal::MagicPale : pal::Magic;
        }
        if (b.rays > 0.0f && d < b.core + spoke * (b.rays - b.core)) {
          color = d < b.core + spoke * (b.rays - b.core) * 0.5f ? pal::MagicPale : pal::MagicLight;
        }
        if (d < b.core) {
          color = d < b.core * 0.55f ? pal::White
                                     : (d < b.core * 0.8f ? pal::MagicPale : pal::MagicLight);
        } else if (d < b.core + 1.5f && color.a == 0) {
          color = pal::Magic;
        }
        if (color.a != 0) {
          SetPixel(frame, x, y, color);
        }
      }
    }
    // Cyan motes keep the burst from reading as a plain purple disc.
    for (int k = 0; k < 10; ++k) {
      const float a = Hash01(k, 3, 301) * 2.0f * Pi;
      const float r = (6.0f + Hash01(k, 4, 301) * 8.0f) * (0.4f + 0.3f * static_cast<float>(f));
      const int x = static_cast<int>(cx + std::cos(a) * r);
      const int y = static_cast<int>(cy + std::sin(a) * r);
      if (f > 0) {
        DrawSpark(frame, x, y, k % 3 == 0 ? 2 : 1, k % 2 == 0 ? pal::Cyan : pal::MagicPale);
      }
    }
    for (Rgba& px : frame.px) {
      px.a = static_cast<uint8_t>(px.a * b.alpha / 255);
    }
    Blit(sheet, frame, f * Frame, 0);
  }
  return sheet;
}
