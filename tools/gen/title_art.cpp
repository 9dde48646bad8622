#include "tools/gen/title_art.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/font.h"
#include "tools/gen/noise.h"
#include "tools/gen/palette.h"
#include "tools/gen/shading.h"
#include "tools/gen/unit_art.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Dawn sky bands from the zenith down to the glow on the horizon.
struct SkyBand {
  int y;
  Rgba color;
};

constexpr SkyBand kSky[] = {
    {0, pal::kInk},   {60, pal::kBlueDeep},  {130, pal::kMagicDeep}, {185, pal::kRedDark},
    {225, pal::kRed}, {255, pal::kRedLight}, {285, pal::kGoldLight},
};

Rgba SkyAt(int x, int y) {
  const int n = static_cast<int>(sizeof(kSky) / sizeof(kSky[0]));
  for (int i = 0; i + 1 < n; ++i) {
    if (y < kSky[i + 1].y) {
      const float t =
          static_cast<float>(y - kSky[i].y) / static_cast<float>(kSky[i + 1].y - kSky[i].y);
      // Bands meet in a dithered strip instead of a smooth gradient.
      const float edge = std::clamp((t - 0.6f) / 0.4f, 0.0f, 1.0f);
      return edge > BayerThreshold(x, y) ? kSky[i + 1].color : kSky[i].color;
    }
  }
  return kSky[n - 1].color;
}

float Ridge(float x, float base, float height, uint32_t seed, float scale, int octaves = 4) {
  // Stretch the noise so ranges rise to real peaks instead of a flat plateau.
  const float n =
      std::clamp((FractalNoise(x / scale, 0.5f, seed, octaves) - 0.28f) / 0.44f, 0.0f, 1.0f);
  const float jag = std::fabs(ValueNoise(x / (scale * 0.25f), 1.5f, seed + 7) - 0.5f);
  return base - n * height - jag * height * 0.3f;
}

void DrawRange(Canvas& c, float base, float height, uint32_t seed, float scale, Rgba lit,
               Rgba shade, Rgba snow, float snowDepth) {
  for (int x = 0; x < kW; ++x) {
    const float fx = static_cast<float>(x);
    const float top = Ridge(fx, base, height, seed, scale);
    // Faces are judged on the broad shape alone, so they come in wide lit and shaded slopes.
    const float broad = FractalNoise((fx + 8.0f) / scale, 0.5f, seed, 2) -
                        FractalNoise((fx - 8.0f) / scale, 0.5f, seed, 2);
    const bool litFace = broad > 0.0f;
    const float high = (base - top) / height;
    const float snowLine = top + snowDepth * std::clamp((high - 0.45f) * 3.0f, 0.0f, 1.0f) +
                           Hash01(x / 3, 0, seed) * 3.0f;
    for (int y = static_cast<int>(top); y < kH; ++y) {
      const float fy = static_cast<float>(y);
      Rgba tone = litFace ? lit : shade;
      // A little dithering across each face boundary softens the fold.
      if (!litFace && fy - top < 6.0f && BayerThreshold(x, y) < 0.25f) {
        tone = lit;
      }
      if (fy < snowLine && high > 0.45f) {
        tone = litFace ? snow : Mix(snow, shade, 0.4f);
      }
      SetPixel(c, x, y, tone);
    }
    SetPixel(c, x, static_cast<int>(top), pal::kInk);
  }
}

void DrawCloud(Canvas& c, int x, int y, int w, Rgba body, Rgba shade) {
  for (int k = 0; k < 5; ++k) {
    const float cx =
        static_cast<float>(x) + static_cast<float>(w) * (0.15f + 0.18f * static_cast<float>(k));
    const float r = 8.0f + 6.0f * std::sin(static_cast<float>(k) * 0.8f + 0.6f);
    FillEllipse(c, cx, static_cast<float>(y), r * 1.6f, r * 0.7f, body);
  }
  for (int i = 0; i < w; ++i) {
    SetPixel(c, x + i, y + 4, shade);
    SetPixel(c, x + i, y + 5, shade);
  }
}

void DrawCastle(Canvas& c, int x, int ground) {
  Canvas castle = MakeCanvas(kW, kH);
  const Rgba wall = pal::kSlate;
  FillRect(castle, x, ground - 34, 64, 34, wall);
  for (int i = 0; i < 64; i += 6) {
    FillRect(castle, x + i, ground - 38, 4, 4, wall);
  }
  for (int tower : {x - 6, x + 56}) {
    FillRect(castle, tower, ground - 52, 14, 52, wall);
    for (int i = 0; i < 14; i += 5) {
      FillRect(castle, tower + i, ground - 56, 3, 4, wall);
    }
    FillRect(castle, tower + 5, ground - 44, 3, 6, pal::kGoldLight);
  }
  FillRect(castle, x + 22, ground - 64, 20, 64, pal::kGrey);
  const Point roof[] = {{static_cast<float>(x + 20), static_cast<float>(ground - 64)},
                        {static_cast<float>(x + 32), static_cast<float>(ground - 82)},
                        {static_cast<float>(x + 44), static_cast<float>(ground - 64)}};
  FillPolygon(castle, roof, 3, pal::kBlueDark);
  FillRect(castle, x + 31, ground - 94, 1, 12, pal::kInk);
  FillRect(castle, x + 32, ground - 94, 8, 5, pal::kBlueLight);
  FillRect(castle, x + 28, ground - 52, 3, 6, pal::kGoldLight);
  FillRect(castle, x + 34, ground - 52, 3, 6, pal::kGoldLight);
  FillRect(castle, x + 27, ground - 16, 10, 16, pal::kInk);
  OutlineShapes(castle, pal::kInk);
  Blit(c, castle, 0, 0);
}

void DrawTreeLine(Canvas& c, int ground) {
  static constexpr Rgba kLeaves[] = {pal::kGreenDeep, pal::kGreenDark, pal::kGreen, pal::kGreenMid};
  for (int i = 0; i < 34; ++i) {
    const float x = static_cast<float>(i) * 19.5f + Hash01(i, 0, 400) * 8.0f;
    const float r = 9.0f + Hash01(i, 1, 400) * 6.0f;
    const float y = static_cast<float>(ground) - r * 0.6f + Hash01(i, 2, 400) * 4.0f;
    FillShadedDome(c, x, y, r, r * 0.9f, kLeaves, 4, Rgba{14, 30, 26, 255});
  }
}

void DrawArmy(Canvas& c) {
  struct Soldier {
    int kind, row, col;
    int x, y;
  };
  // Blue side faces right from the left, red faces left from the right; feet on the field.
  static constexpr Soldier kSoldiers[] = {
      {1, 2, 1, 18, 318},  {0, 2, 0, 92, 334},  {0, 2, 2, 40, 352},
      {3, 1, 1, 526, 318}, {4, 1, 0, 452, 334}, {2, 1, 2, 504, 352},
  };
  for (const Soldier& s : kSoldiers) {
    const Canvas big = ScaleNearest(MakeUnitCell(s.kind, s.row, s.col), 3);
    Blit(c, big, s.x, s.y);
  }
}

}  // namespace

Canvas MakeTitle() {
  Canvas c = MakeCanvas(kW, kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      SetPixel(c, x, y, SkyAt(x, y));
    }
  }
  for (int i = 0; i < 140; ++i) {
    const int x = static_cast<int>(Hash01(i, 0, 401) * kW);
    const int y = static_cast<int>(Hash01(i, 1, 401) * 150.0f);
    SetPixel(c, x, y, Hash01(i, 2, 401) < 0.2f ? pal::kWhite : pal::kSilver);
  }
  // The sun goes in before the ridges so they cut into it.
  FillEllipse(c, 330.0f, 262.0f, 52.0f, 52.0f, WithAlpha(pal::kGoldLight, 120));
  FillEllipse(c, 330.0f, 262.0f, 44.0f, 44.0f, pal::kGoldPale);
  DrawCloud(c, 60, 200, 120, pal::kRedPale, pal::kRedLight);
  DrawCloud(c, 430, 176, 150, pal::kMagicLight, pal::kMagic);
  DrawCloud(c, 250, 150, 90, pal::kMagicLight, pal::kMagic);
  DrawRange(c, 300.0f, 115.0f, 402, 150.0f, pal::kMagic, pal::kMagicDeep, pal::kMagicPale, 16.0f);
  DrawRange(c, 330.0f, 80.0f, 403, 100.0f, pal::kSlate, pal::kNight, pal::kSilver, 8.0f);
  // Near hills give the ranges depth; the castle says whose land is at stake.
  for (int x = 0; x < kW; ++x) {
    const float top = 340.0f - 26.0f * std::sin(static_cast<float>(x) / 120.0f + 0.4f) -
                      10.0f * FractalNoise(static_cast<float>(x) / 50.0f, 3.0f, 404, 2);
    for (int y = static_cast<int>(top); y < kH; ++y) {
      const float depth = static_cast<float>(y) - top;
      SetPixel(c, x, y,
               depth < 3.0f
                   ? pal::kGreenMid
                   : (depth < 10.0f && BayerThreshold(x, y) > depth / 10.0f ? pal::kGreen
                                                                            : pal::kGreenDark));
    }
    SetPixel(c, x, static_cast<int>(top), pal::kInk);
  }
  DrawCastle(c, 96, 322);
  DrawTreeLine(c, 372);
  // A plain field in front keeps the figures on clear ground.
  for (int y = 372; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const float n =
          FractalNoise(static_cast<float>(x) / 30.0f, static_cast<float>(y) / 12.0f, 405, 3);
      Rgba tone = n > 0.55f ? pal::kGreenLight : (n > 0.4f ? pal::kGreenMid : pal::kGreen);
      if (y == 372) {
        tone = pal::kGreenDeep;
      }
      SetPixel(c, x, y, tone);
      if (Hash01(x, y, 406) < 0.01f) {
        SetPixel(c, x, y, pal::kGreenPale);
      }
    }
  }
  DrawArmy(c);

  TextStyle title;
  title.scale = 10;
  title.top = pal::kGoldPale;
  title.bottom = pal::kGold;
  title.outline = pal::kInk;
  title.outlineWidth = 4;
  title.shadow = WithAlpha(pal::kInk, 170);
  title.shadowOffset = 5;
  const char* name = "Kelvaran";
  DrawStyledText(c, (kW - TextWidth(name, 10)) / 2, 56, name, title);

  TextStyle sub = title;
  sub.scale = 2;
  sub.top = pal::kPale;
  sub.bottom = pal::kSilver;
  sub.outlineWidth = 2;
  sub.shadowOffset = 2;
  const char* tagline = "A battle at the river crossing";
  DrawStyledText(c, (kW - TextWidth(tagline, 2)) / 2, 150, tagline, sub);

  TextStyle press = title;
  press.scale = 3;
  press.top = pal::kWhite;
  press.bottom = pal::kPale;
  press.outlineWidth = 2;
  press.shadowOffset = 3;
  const char* prompt = "Press Z";
  DrawStyledText(c, (kW - TextWidth(prompt, 3)) / 2, 392, prompt, press);

  BlendRect(c, 0, 444, kW, 36, WithAlpha(pal::kInk, 190));
  FillRect(c, 0, 444, kW, 1, pal::kGold);
  const char* keys = "Z: confirm   X: cancel   Arrows: move   Esc: quit";
  DrawText(c, (kW - TextWidth(keys, 2)) / 2, 454, keys, 2, pal::kPale);
  return c;
}
