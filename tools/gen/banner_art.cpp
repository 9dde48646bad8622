// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/banner_art.h"

#include <algorithm>

#include "tools/gen/font.h"
#include "tools/gen/noise.h"
#include "tools/gen/palette.h"

namespace {

constexpr int BannerW = 240;
constexpr int BannerH = 80;

// One row of Looks per kind. ribbon picks DrawRibbon or DrawPlate, and scale is passed to the text
// drawing.
struct BannerLook {
  BannerKind kind;
  const char* text;
  int scale;
  Rgba dark, main, light;  // cloth of the ribbon or plate
  Rgba textTop, textBottom;
  bool ribbon;
};

constexpr BannerLook Looks[] = {
    {BannerKind::PlayerTurn, "PLAYER TURN", 3, pal::BlueDeep, pal::BlueDark, pal::Blue, pal::White,
     pal::BluePale, true},
    {BannerKind::EnemyTurn, "ENEMY TURN", 3, pal::RedDeep, pal::RedDark, pal::Red, pal::White,
     pal::RedPale, true},
    {BannerKind::GameOver, "GAME OVER", 4, pal::Ink, pal::Night, pal::Slate, pal::RedPale, pal::Red,
     false},
    {BannerKind::GameClear, "GAME CLEAR", 3, pal::BlueDeep, pal::BlueDark, pal::Blue, pal::GoldPale,
     pal::Gold, false},
};

// Linear search of Looks. A kind with no row falls back to Looks[0], the PlayerTurn look.
const BannerLook& LookFor(BannerKind kind) {
  for (const BannerLook& l : Looks) {
    if (l.kind == kind) {
      return l;
    }
  }
  return Looks[0];
}

// A ribbon: a banded body with gold piping, and notched tails folded behind each end.
void DrawRibbon(Canvas& c, const BannerLook& l) {
  // The tails are drawn and outlined on their own canvas, then the body is blitted over them.
  // Tails span x 2–30 and the body starts at x 16, so the body hides the tails' inner ends.
  Canvas shape = MakeCanvas(BannerW, BannerH);
  const Point leftTail[] = {{2, 26}, {30, 26}, {30, 70}, {2, 70}, {12, 48}};
  const Point rightTail[] = {{BannerW - 2, 26}, {BannerW - 30, 26}, {BannerW - 30, 70}, {BannerW - 2, 70}, {BannerW - 12, 48}};
  FillPolygon(shape, leftTail, 5, l.dark);
  FillPolygon(shape, rightTail, 5, l.dark);
  // Dark folds show the tails tucked behind the body.
  const Point leftFold[] = {{16, 62}, {30, 62}, {30, 70}};
  const Point rightFold[] = {{BannerW - 16, 62}, {BannerW - 30, 62}, {BannerW - 30, 70}};
  FillPolygon(shape, leftFold, 3, pal::Ink);
  FillPolygon(shape, rightFold, 3, pal::Ink);
  OutlineShapes(shape, pal::Ink);
  Blit(c, shape, 0, 0);

  Canvas body = MakeCanvas(BannerW, BannerH);
  // Body rows run 14–61: light through row 21, main through 49, dark below. Rows 21 and 49 are
  // dithered between light and main by BayerThreshold. Rows 17–18 and 58–59 then override these
  // bands with gold piping.
  for (int y = 14; y < 62; ++y) {
    for (int x = 16; x < BannerW - 16; ++x) {
      Rgba tone = y < 22 ? l.light : (y < 50 ? l.main : l.dark);
      if (y == 21 || y == 49) {
        tone = BayerThreshold(x, y) < 0.5f ? l.light : l.main;
      }
      if (y == 17 || y == 58) {
        tone = pal::GoldLight;
      } else if (y == 18 || y == 59) {
        tone = pal::Gold;
      }
      SetPixel(body, x, y, tone);
    }
  }
  OutlineShapes(body, pal::Ink);
  Blit(c, body, 0, 0);
}

// A framed plate with gold double border, for the endings.
void DrawPlate(Canvas& c, const BannerLook& l) {
  Canvas plate = MakeCanvas(BannerW, BannerH);
  for (int y = 6; y < BannerH - 6; ++y) {
    for (int x = 6; x < BannerW - 6; ++x) {
      // edge is the distance in pixels to the nearest side of the plate, 0 on the outermost ring.
      // corner adds the nearest horizontal and vertical distances, so corner < 4 trims a small
      // diagonal off each corner.
      const int edge = std::min(std::min(x - 6, BannerW - 7 - x), std::min(y - 6, BannerH - 7 - y));
      // Cut corners make the plate read as a sign rather than a box.
      const int corner = std::min(x - 6, BannerW - 7 - x) + std::min(y - 6, BannerH - 7 - y);
      if (corner < 4) {
        continue;
      }
      Rgba tone = y < BannerH / 2 ? l.main : l.dark;
      // Going inward, edge 0–1 is light gold, 2 is dark gold, 3–4 is dark cloth and 5 is gold.
      // Pixels further in keep the two cloth tones, split at row 40. The corner tests carry the
      // outer gold bands along the diagonal cut.
      if (edge <= 1 || corner <= 5) {
        tone = pal::GoldLight;
      } else if (edge == 2 || corner == 6) {
        tone = pal::GoldDark;
      } else if (edge == 5) {
        tone = pal::Gold;
      } else if (edge < 5) {
        tone = l.dark;
      }
      SetPixel(plate, x, y, tone);
    }
  }
  OutlineShapes(plate, pal::Ink);
  Blit(c, plate, 0, 0);
}

}  // namespace

Canvas MakeBanner(BannerKind kind) {
  const BannerLook& l = LookFor(kind);
  Canvas c = MakeCanvas(BannerW, BannerH);
  if (l.ribbon) {
    DrawRibbon(c, l);
  } else {
    DrawPlate(c, l);
  }
  const int textW = TextWidth(l.text, l.scale);
  const int textH = CapRows * l.scale;
  // Centres the text horizontally: a text 200 pixels wide gives x = 20. Vertically it centres on
  // row 38, the middle of the ribbon body's rows 14–61, or on row 40, half the plate's height.
  const int x = (BannerW - textW) / 2;
  const int y = (l.ribbon ? 38 : 40) - textH / 2;
  TextStyle style;
  style.scale = l.scale;
  style.top = l.textTop;
  style.bottom = l.textBottom;
  style.outline = pal::Ink;
  style.outlineWidth = 2;
  style.shadow = WithAlpha(pal::Ink, 160);
  style.shadowOffset = 2;
  DrawStyledText(c, x, y, l.text, style);
  if (kind == BannerKind::GameClear) {
    // Twinkles give the win a festive note that the loss plate lacks.
    const int stars[][2] = {{22, 24}, {30, 52}, {BannerW - 24, 26}, {BannerW - 31, 54}};
    for (const auto& s : stars) {
      for (int k = -3; k <= 3; ++k) {
        // Each star is a plus with arms 3 pixels long. The centre and the pixels next to it (|k| <
        // 2) are white and the tips are light gold. The stars are set after the text, so they
        // overwrite anything beneath them.
        SetPixel(c, s[0] + k, s[1], std::abs(k) < 2 ? pal::White : pal::GoldLight);
        SetPixel(c, s[0], s[1] + k, std::abs(k) < 2 ? pal::White : pal::GoldLight);
      }
    }
  }
  return c;
}
