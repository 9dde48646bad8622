// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/title_art.h"

#include <algorithm>
#include <cmath>

#include "tools/gen/font.h"
#include "tools/gen/noise.h"
#include "tools/gen/palette.h"
#include "tools/gen/shading.h"
#include "tools/gen/unit_art.h"

namespace {

// The title canvas size; every full-picture loop below runs over it, and KeyBarProblem measures
// the key bar against the same width and height.
constexpr int TitleW = 640;
constexpr int TitleH = 480;

// Dawn sky bands from the zenith down to the glow on the horizon.
struct SkyBand {
  int y;
  Rgba color;
};

// Bands must be listed by rising y, because SkyAt blends each entry only with the one after it;
// every row from the last entry's y down takes that last colour.
constexpr SkyBand Sky[] = {
    {0, pal::Ink},   {60, pal::BlueDeep},  {130, pal::MagicDeep}, {185, pal::RedDark},
    {225, pal::Red}, {255, pal::RedLight}, {285, pal::GoldLight},
};

Rgba SkyAt(int x, int y) {
  const int n = static_cast<int>(sizeof(Sky) / sizeof(Sky[0]));
  for (int i = 0; i + 1 < n; ++i) {
    if (y < Sky[i + 1].y) {
      const float t =
          static_cast<float>(y - Sky[i].y) / static_cast<float>(Sky[i + 1].y - Sky[i].y);
      // Bands meet in a dithered strip instead of a smooth gradient.
      const float edge = std::clamp((t - 0.6f) / 0.4f, 0.0f, 1.0f);
      return edge > BayerThreshold(x, y) ? Sky[i + 1].color : Sky[i].color;
    }
  }
  // Rows at or below the last band's start (285) fall through the loop.
  return Sky[n - 1].color;
}

// Returns the screen row of a range's crest at column x; a smaller result is a higher peak. A
// full-strength n puts the crest a whole height above base, so the first range can reach about row
// 185 before the jag is subtracted.
float Ridge(float x, float base, float height, uint32_t seed, float scale, int octaves = 4) {
  // Stretch the noise so ranges rise to real peaks instead of a flat plateau.
  const float n =
      std::clamp((FractalNoise(x / scale, 0.5f, seed, octaves) - 0.28f) / 0.44f, 0.0f, 1.0f);
  // A finer noise at a quarter of the scale, taken as its distance from 0.5, adds small spikes on
  // top of the broad profile.
  const float jag = std::fabs(ValueNoise(x / (scale * 0.25f), 1.5f, seed + 7) - 0.5f);
  return base - n * height - jag * height * 0.3f;
}

// Fills every column from its crest to the bottom of the picture. Later calls overwrite earlier
// ones, so ranges must be drawn far to near.
void DrawRange(Canvas& c, float base, float height, uint32_t seed, float scale, Rgba lit,
               Rgba shade, Rgba snow, float snowDepth) {
  for (int x = 0; x < TitleW; ++x) {
    const float fx = static_cast<float>(x);
    const float top = Ridge(fx, base, height, seed, scale);
    // Faces are judged on the broad shape alone, so they come in wide lit and shaded slopes.
    const float broad = FractalNoise((fx + 8.0f) / scale, 0.5f, seed, 2) -
                        FractalNoise((fx - 8.0f) / scale, 0.5f, seed, 2);
    // The face counts as lit when the broad noise is higher 8 pixels to the right than 8 pixels to
    // the left.
    const bool litFace = broad > 0.0f;
    // How much of the range's height this crest reaches: 0 at base and about 1 at a full peak.
    const float high = (base - top) / height;
    // The snow depth ramps from nothing at high = 0.45 to the full snowDepth near 0.78. For
    // example, high = 0.6 gives 0.45 × 16 = 7.2 rows on the far range. The hash adds up to 3 rows
    // of jitter that changes only every 3 columns, because of x / 3.
    const float snowLine = top + snowDepth * std::clamp((high - 0.45f) * 3.0f, 0.0f, 1.0f) +
                           Hash01(x / 3, 0, seed) * 3.0f;
    for (int y = static_cast<int>(top); y < TitleH; ++y) {
      const float fy = static_cast<float>(y);
      Rgba tone = litFace ? lit : shade;
      // A little dithering across each face boundary softens the fold.
      if (!litFace && fy - top < 6.0f && BayerThreshold(x, y) < 0.25f) {
        tone = lit;
      }
      // The high test keeps low crests bare, since the hash jitter alone would otherwise leave a
      // thin snow strip on every crest.
      if (fy < snowLine && high > 0.45f) {
        tone = litFace ? snow : Mix(snow, shade, 0.4f);
      }
      SetPixel(c, x, y, tone);
    }
    // The ink crest line is set after the column fill so it stays on top.
    SetPixel(c, x, static_cast<int>(top), pal::Ink);
  }
}

// Five flattened ellipses are spread across the width, starting at 15% of w and stepping 18% each.
// Their radii follow the sine, about 11.4, 13.9, 12.8, 8.8 and 4.3 for k = 0 to 4. Two shade rows
// are then laid across the whole width, 4 and 5 rows below y.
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

// Every height is measured upward from ground. The castle is built on its own full-size canvas so
// the ink outline rings its silhouette alone and not the hills beneath. It is then blitted at the
// origin, so x is an absolute position.
void DrawCastle(Canvas& c, int x, int ground) {
  Canvas castle = MakeCanvas(TitleW, TitleH);
  const Rgba wall = pal::Slate;
  FillRect(castle, x, ground - 34, 64, 34, wall);
  // Crenellations are 4 pixels wide on a 6-pixel pitch along the wall's 64-pixel top.
  for (int i = 0; i < 64; i += 6) {
    FillRect(castle, x + i, ground - 38, 4, 4, wall);
  }
  for (int tower : {x - 6, x + 56}) {
    FillRect(castle, tower, ground - 52, 14, 52, wall);
    for (int i = 0; i < 14; i += 5) {
      FillRect(castle, tower + i, ground - 56, 3, 4, wall);
    }
    FillRect(castle, tower + 5, ground - 44, 3, 6, pal::GoldLight);
  }
  FillRect(castle, x + 22, ground - 64, 20, 64, pal::Grey);
  const Point roof[] = {{static_cast<float>(x + 20), static_cast<float>(ground - 64)},
                        {static_cast<float>(x + 32), static_cast<float>(ground - 82)},
                        {static_cast<float>(x + 44), static_cast<float>(ground - 64)}};
  FillPolygon(castle, roof, 3, pal::BlueDark);
  FillRect(castle, x + 31, ground - 94, 1, 12, pal::Ink);
  FillRect(castle, x + 32, ground - 94, 8, 5, pal::BlueLight);
  FillRect(castle, x + 28, ground - 52, 3, 6, pal::GoldLight);
  FillRect(castle, x + 34, ground - 52, 3, 6, pal::GoldLight);
  FillRect(castle, x + 27, ground - 16, 10, 16, pal::Ink);
  OutlineShapes(castle, pal::Ink);
  Blit(c, castle, 0, 0);
}

// 34 domes at a 19.5-pixel pitch span about 663 pixels, more than the 640 width. Fixed hash seeds
// give the same row of trees on every run.
void DrawTreeLine(Canvas& c, int ground) {
  static constexpr Rgba Leaves[] = {pal::GreenDeep, pal::GreenDark, pal::Green, pal::GreenMid};
  for (int i = 0; i < 34; ++i) {
    const float x = static_cast<float>(i) * 19.5f + Hash01(i, 0, 400) * 8.0f;
    const float r = 9.0f + Hash01(i, 1, 400) * 6.0f;
    const float y = static_cast<float>(ground) - r * 0.6f + Hash01(i, 2, 400) * 4.0f;
    FillShadedDome(c, x, y, r, r * 0.9f, Leaves, 4, Rgba{14, 30, 26, 255});
  }
}

// The key bar along the bottom: lines of help over a dark band, in letters
// at twice their size, clear of the picture's sides.
constexpr int BarTop = 406;
// Each help line takes 22 rows. The first sits at 414, so three lines end exactly at 480, and a
// fourth would need 502, which KeyBarProblem rejects.
constexpr int BarLineStep = 22;
constexpr int BarScale = 2;
constexpr int BarMargin = 8;

// kind indexes the unit looks and row picks the facing row of a unit sheet: row 2 faces right and
// row 1 faces left. Each 32-pixel cell is scaled three times to 96 pixels.
void DrawArmy(Canvas& c) {
  struct Soldier {
    int kind, row, col;
    int x, y;
  };
  // Blue side faces right from the left, red faces left from the right; feet on the field,
  // clear of the key bar.
  static constexpr Soldier Soldiers[] = {
      {1, 2, 1, 18, 282},  {0, 2, 0, 92, 298},  {0, 2, 2, 40, 316},
      {3, 1, 1, 526, 282}, {4, 1, 0, 452, 298}, {2, 1, 2, 504, 316},
  };
  for (const Soldier& s : Soldiers) {
    // MakeUnitCell renders a whole sheet for each call, so this builds six sheets to take six
    // cells.
    const Canvas big = ScaleNearest(MakeUnitCell(s.kind, s.row, s.col), 3);
    Blit(c, big, s.x, s.y);
  }
}

}  // namespace

// Layers are painted back to front, each overwriting the last: sky, stars, sun, clouds, two
// mountain ranges, hills, castle, trees, field, armies, the three captions and finally the key
// bar.
Canvas MakeTitle(Language language) {
  Canvas c = MakeCanvas(TitleW, TitleH);
  for (int y = 0; y < TitleH; ++y) {
    for (int x = 0; x < TitleW; ++x) {
      SetPixel(c, x, y, SkyAt(x, y));
    }
  }
  // 140 stars in the top 150 rows, about one in five of them white.
  for (int i = 0; i < 140; ++i) {
    const int x = static_cast<int>(Hash01(i, 0, 401) * TitleW);
    const int y = static_cast<int>(Hash01(i, 1, 401) * 150.0f);
    SetPixel(c, x, y, Hash01(i, 2, 401) < 0.2f ? pal::White : pal::Silver);
  }
  // The sun goes in before the ridges so they cut into it.
  FillEllipse(c, 330.0f, 262.0f, 52.0f, 52.0f, WithAlpha(pal::GoldLight, 120));
  FillEllipse(c, 330.0f, 262.0f, 44.0f, 44.0f, pal::GoldPale);
  DrawCloud(c, 60, 200, 120, pal::RedPale, pal::RedLight);
  DrawCloud(c, 430, 176, 150, pal::MagicLight, pal::Magic);
  DrawCloud(c, 250, 150, 90, pal::MagicLight, pal::Magic);
  DrawRange(c, 300.0f, 115.0f, 402, 150.0f, pal::Magic, pal::MagicDeep, pal::MagicPale, 16.0f);
  // The nearer range has a lower base and a smaller height, so it overdraws the foot of the far
  // one.
  DrawRange(c, 330.0f, 80.0f, 403, 100.0f, pal::Slate, pal::Night, pal::Silver, 8.0f);
  // Near hills give the ranges depth; the castle says whose land is at stake.
  for (int x = 0; x < TitleW; ++x) {
    // The hill crest sways 26 rows around row 340 on a slow sine, roughened by up to 10 rows of
    // noise.
    const float top = 340.0f - 26.0f * std::sin(static_cast<float>(x) / 120.0f + 0.4f) -
                      10.0f * FractalNoise(static_cast<float>(x) / 50.0f, 3.0f, 404, 2);
    for (int y = static_cast<int>(top); y < TitleH; ++y) {
      const float depth = static_cast<float>(y) - top;
      // The top 3 rows are the lit edge. Below them the Green/GreenDark threshold rises with
      // depth, so at depth 3 most cells are Green and by depth 10 all are GreenDark.
      SetPixel(c, x, y,
               depth < 3.0f
                   ? pal::GreenMid
                   : (depth < 10.0f && BayerThreshold(x, y) > depth / 10.0f ? pal::Green
                                                                            : pal::GreenDark));
    }
    SetPixel(c, x, static_cast<int>(top), pal::Ink);
  }
  // The castle base at row 322 sits on the hills just drawn.
  DrawCastle(c, 96, 322);
  // The trees stand on row 372, where the field begins. The field loop then paints over their
  // lower halves, so they appear to rise from the field's edge.
  DrawTreeLine(c, 372);
  // A plain field in front keeps the figures on clear ground.
  for (int y = 372; y < TitleH; ++y) {
    for (int x = 0; x < TitleW; ++x) {
      const float n =
          FractalNoise(static_cast<float>(x) / 30.0f, static_cast<float>(y) / 12.0f, 405, 3);
      Rgba tone = n > 0.55f ? pal::GreenLight : (n > 0.4f ? pal::GreenMid : pal::Green);
      if (y == 372) {
        tone = pal::GreenDeep;
      }
      SetPixel(c, x, y, tone);
      // About 1% of field pixels get a pale fleck.
      if (Hash01(x, y, 406) < 0.01f) {
        SetPixel(c, x, y, pal::GreenPale);
      }
    }
  }
  // The armies go in after the field so they stand on it.
  DrawArmy(c);

  TextStyle title;
  title.scale = 10;
  title.top = pal::GoldPale;
  title.bottom = pal::Gold;
  title.outline = pal::Ink;
  title.outlineWidth = 4;
  title.shadow = WithAlpha(pal::Ink, 170);
  title.shadowOffset = 5;
  const char* name = "Kelvaran";
  // Every caption is centred as (640 − width) / 2 at its own scale.
  DrawStyledText(c, (TitleW - TextWidth(name, 10)) / 2, 56, name, title);

  // sub and press start as copies of title, so they keep its outline and shadow colours and change
  // only what they set.
  TextStyle sub = title;
  sub.scale = 2;
  sub.top = pal::Pale;
  sub.bottom = pal::Silver;
  sub.outlineWidth = 2;
  sub.shadowOffset = 2;
  const char* tagline = "A battle at the river crossing";
  DrawStyledText(c, (TitleW - TextWidth(tagline, 2)) / 2, 150, tagline, sub);

  TextStyle press = title;
  press.scale = 3;
  press.top = pal::White;
  press.bottom = pal::Pale;
  press.outlineWidth = 2;
  press.shadowOffset = 3;
  const char* prompt = "Press Z";
  DrawStyledText(c, (TitleW - TextWidth(prompt, 3)) / 2, 352, prompt, press);

  // What wins, how a turn ends, then the keys: all a new player needs.
  BlendRect(c, 0, BarTop, TitleW, TitleH - BarTop, WithAlpha(pal::Ink, 190));
  FillRect(c, 0, BarTop, TitleW, 1, pal::Gold);
  int y = BarTop + 8;
  // The goal comes first, in gold.
  Rgba color = pal::GoldLight;
  // Key-bar lines are drawn in table order. The first takes GoldLight and every later one takes
  // Pale. Nothing here limits their count or width; KeyBarProblem checks both.
  for (const GameText& line : GameTexts) {
    if (line.place != TextPlace::KeyBar) {
      continue;
    }
    // Lines are looked up by their Japanese text in the chosen language.
    const char* text = TextIn(language, line.japanese);
    DrawText(c, (TitleW - TextWidth(text, BarScale)) / 2, y, text, BarScale, color);
    color = pal::Pale;
    y += BarLineStep;
  }
  return c;
}

// Walks the same key-bar lines that MakeTitle draws. It checks both languages and returns the
// first problem it meets. The width limit at scale 2 is 640 − 16 = 624 pixels.
std::string KeyBarProblem() {
  int lines = 0;
  for (const GameText& line : GameTexts) {
    if (line.place != TextPlace::KeyBar) {
      continue;
    }
    ++lines;
    for (Language language : {Language::Japanese, Language::English}) {
      const char* text = TextIn(language, line.japanese);
      const std::string missing = MissingGlyphs(text);
      if (!missing.empty()) {
        return std::string("the key bar line '") + text +
               "' has letters the font lacks: " + missing;
      }
      if (TextWidth(text, BarScale) > TitleW - 2 * BarMargin) {
        return std::string("the key bar line '") + text + "' is wider than the title";
      }
    }
  }
  // Example: three lines need 414 + 66 = 480 rows, which fits; four need 502, which does not.
  if (BarTop + 8 + lines * BarLineStep > TitleH) {
    return "the key bar has more lines than the title has room for";
  }
  return {};
}
