#include "tools/gen/banner_art.h"

#include <algorithm>

#include "tools/gen/font.h"
#include "tools/gen/noise.h"
#include "tools/gen/palette.h"

namespace {

constexpr int kW = 240;
constexpr int kH = 80;

struct BannerLook {
  BannerKind kind;
  const char* text;
  int scale;
  Rgba dark, main, light;  // cloth of the ribbon or plate
  Rgba textTop, textBottom;
  bool ribbon;
};

constexpr BannerLook kLooks[] = {
    {BannerKind::PlayerTurn, "PLAYER TURN", 3, pal::kBlueDeep, pal::kBlueDark, pal::kBlue,
     pal::kWhite, pal::kBluePale, true},
    {BannerKind::EnemyTurn, "ENEMY TURN", 3, pal::kRedDeep, pal::kRedDark, pal::kRed, pal::kWhite,
     pal::kRedPale, true},
    {BannerKind::GameOver, "GAME OVER", 4, pal::kInk, pal::kNight, pal::kSlate, pal::kRedPale,
     pal::kRed, false},
    {BannerKind::GameClear, "GAME CLEAR", 3, pal::kBlueDeep, pal::kBlueDark, pal::kBlue,
     pal::kGoldPale, pal::kGold, false},
};

const BannerLook& LookFor(BannerKind kind) {
  for (const BannerLook& l : kLooks) {
    if (l.kind == kind) {
      return l;
    }
  }
  return kLooks[0];
}

// A ribbon: a banded body with gold piping, and notched tails folded behind each end.
void DrawRibbon(Canvas& c, const BannerLook& l) {
  Canvas shape = MakeCanvas(kW, kH);
  const Point leftTail[] = {{2, 26}, {30, 26}, {30, 70}, {2, 70}, {12, 48}};
  const Point rightTail[] = {
      {kW - 2, 26}, {kW - 30, 26}, {kW - 30, 70}, {kW - 2, 70}, {kW - 12, 48}};
  FillPolygon(shape, leftTail, 5, l.dark);
  FillPolygon(shape, rightTail, 5, l.dark);
  // Dark folds show the tails tucked behind the body.
  const Point leftFold[] = {{16, 62}, {30, 62}, {30, 70}};
  const Point rightFold[] = {{kW - 16, 62}, {kW - 30, 62}, {kW - 30, 70}};
  FillPolygon(shape, leftFold, 3, pal::kInk);
  FillPolygon(shape, rightFold, 3, pal::kInk);
  OutlineShapes(shape, pal::kInk);
  Blit(c, shape, 0, 0);

  Canvas body = MakeCanvas(kW, kH);
  for (int y = 14; y < 62; ++y) {
    for (int x = 16; x < kW - 16; ++x) {
      Rgba tone = y < 22 ? l.light : (y < 50 ? l.main : l.dark);
      if (y == 21 || y == 49) {
        tone = BayerThreshold(x, y) < 0.5f ? l.light : l.main;
      }
      if (y == 17 || y == 58) {
        tone = pal::kGoldLight;
      } else if (y == 18 || y == 59) {
        tone = pal::kGold;
      }
      SetPixel(body, x, y, tone);
    }
  }
  OutlineShapes(body, pal::kInk);
  Blit(c, body, 0, 0);
}

// A framed plate with gold double border, for the endings.
void DrawPlate(Canvas& c, const BannerLook& l) {
  Canvas plate = MakeCanvas(kW, kH);
  for (int y = 6; y < kH - 6; ++y) {
    for (int x = 6; x < kW - 6; ++x) {
      const int edge = std::min(std::min(x - 6, kW - 7 - x), std::min(y - 6, kH - 7 - y));
      // Cut corners make the plate read as a sign rather than a box.
      const int corner = std::min(x - 6, kW - 7 - x) + std::min(y - 6, kH - 7 - y);
      if (corner < 4) {
        continue;
      }
      Rgba tone = y < kH / 2 ? l.main : l.dark;
      if (edge <= 1 || corner <= 5) {
        tone = pal::kGoldLight;
      } else if (edge == 2 || corner == 6) {
        tone = pal::kGoldDark;
      } else if (edge == 5) {
        tone = pal::kGold;
      } else if (edge < 5) {
        tone = l.dark;
      }
      SetPixel(plate, x, y, tone);
    }
  }
  OutlineShapes(plate, pal::kInk);
  Blit(c, plate, 0, 0);
}

}  // namespace

Canvas MakeBanner(BannerKind kind) {
  const BannerLook& l = LookFor(kind);
  Canvas c = MakeCanvas(kW, kH);
  if (l.ribbon) {
    DrawRibbon(c, l);
  } else {
    DrawPlate(c, l);
  }
  const int textW = TextWidth(l.text, l.scale);
  const int textH = kCapRows * l.scale;
  const int x = (kW - textW) / 2;
  const int y = (l.ribbon ? 38 : 40) - textH / 2;
  TextStyle style;
  style.scale = l.scale;
  style.top = l.textTop;
  style.bottom = l.textBottom;
  style.outline = pal::kInk;
  style.outlineWidth = 2;
  style.shadow = WithAlpha(pal::kInk, 160);
  style.shadowOffset = 2;
  DrawStyledText(c, x, y, l.text, style);
  if (kind == BannerKind::GameClear) {
    // Twinkles give the win a festive note that the loss plate lacks.
    const int stars[][2] = {{22, 24}, {30, 52}, {kW - 24, 26}, {kW - 31, 54}};
    for (const auto& s : stars) {
      for (int k = -3; k <= 3; ++k) {
        SetPixel(c, s[0] + k, s[1], std::abs(k) < 2 ? pal::kWhite : pal::kGoldLight);
        SetPixel(c, s[0], s[1] + k, std::abs(k) < 2 ? pal::kWhite : pal::kGoldLight);
      }
    }
  }
  return c;
}
