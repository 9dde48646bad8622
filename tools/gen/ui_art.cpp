#include "tools/gen/ui_art.h"

#include <algorithm>

#include "tools/gen/palette.h"

namespace {

// Rounded panel body: corner pixels are cut so frames do not look like raw rectangles.
bool InsideRounded(int x, int y, int w, int h, int radius) {
  const int cx = std::clamp(x, radius, w - 1 - radius);
  const int cy = std::clamp(y, radius, h - 1 - radius);
  const int dx = x - cx;
  const int dy = y - cy;
  return dx * dx + dy * dy <= radius * radius + radius;
}

// Distance in whole pixels from the rounded edge, 0 on the outermost ring.
int RingIndex(int x, int y, int w, int h, int radius) {
  for (int k = 0; k < 8; ++k) {
    if (!InsideRounded(x - k, y - k, w - 2 * k, h - 2 * k, std::max(0, radius - k)) || x - k < 0 ||
        y - k < 0) {
      return k - 1;
    }
  }
  return 8;
}

struct Bracket {
  int inset;
  int arm;
  Rgba body;
  Rgba shade;
};

void DrawBrackets(Canvas& c, const Bracket& b) {
  Canvas shape = MakeCanvas(c.w, c.h);
  const int far = c.w - 1 - b.inset;
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = (corner & 1) != 0;
    const bool bottom = (corner & 2) != 0;
    const int x = right ? far - 1 : b.inset;
    const int y = bottom ? far - 1 : b.inset;
    const int hx = right ? far - b.arm + 1 : b.inset;
    const int vy = bottom ? far - b.arm + 1 : b.inset;
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < b.arm; ++i) {
        // Lower and right strokes take the shade so the brackets look bevelled.
        SetPixel(shape, hx + i, y + j, j == 1 ? b.shade : b.body);
        SetPixel(shape, x + j, vy + i, j == 1 ? b.shade : b.body);
      }
    }
  }
  OutlineShapes(shape, pal::kInk);
  Blit(c, shape, 0, 0);
}

}  // namespace

Canvas MakeCursor(int frame) {
  Canvas c = MakeCanvas(32, 32);
  if (frame == 0) {
    DrawBrackets(c, {3, 7, pal::kGoldLight, pal::kGold});
  } else {
    DrawBrackets(c, {1, 9, pal::kWhite, pal::kGoldPale});
  }
  return c;
}

Canvas MakeReachTint(bool attack) {
  const Rgba fill = attack ? pal::kRed : pal::kBlue;
  const Rgba edge = attack ? pal::kRedPale : pal::kBluePale;
  const Rgba inner = attack ? pal::kRedLight : pal::kBlueLight;
  Canvas c = MakeCanvas(32, 32, fill);
  FrameRect(c, 0, 0, 32, 32, edge);
  FrameRect(c, 1, 1, 30, 30, inner);
  return c;
}

Canvas MakeMenuPanel() {
  const int w = 110;
  const int h = 30;
  Canvas c = MakeCanvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 3)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 3);
      Rgba color = y < h / 2 ? pal::kSlate : pal::kNight;
      if (ring == 0) {
        color = pal::kInk;
      } else if (ring == 1) {
        color = y < h / 2 ? pal::kPale : pal::kSilver;
      } else if (ring == 2) {
        color = pal::kInk;
      } else if (y == 3) {
        color = pal::kGrey;
      }
      SetPixel(c, x, y, color);
    }
  }
  return c;
}

Canvas MakeMenuCursor(int frame) {
  const int w = 110;
  const int h = 30;
  Canvas c = MakeCanvas(w, h);
  const Rgba body = frame == 0 ? pal::kGoldLight : pal::kWhite;
  const Rgba shade = frame == 0 ? pal::kGold : pal::kGoldLight;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 3)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 3);
      if (ring == 0) {
        SetPixel(c, x, y, pal::kInk);
      } else if (ring == 1 || ring == 2) {
        SetPixel(c, x, y, ring == 1 ? body : shade);
      } else if (ring == 3) {
        SetPixel(c, x, y, pal::kInk);
      } else {
        // A faint warm wash marks the row without hiding its label.
        SetPixel(c, x, y, WithAlpha(pal::kGoldLight, frame == 0 ? 40 : 64));
      }
    }
  }
  return c;
}

Canvas MakeStatusFrame(bool enemy) {
  const int w = 200;
  const int h = 120;
  const Rgba edge = enemy ? pal::kRedLight : pal::kBlueLight;
  const Rgba edgePale = enemy ? pal::kRedPale : pal::kBluePale;
  const Rgba tint = enemy ? pal::kRedDeep : pal::kBlueDeep;
  Canvas c = MakeCanvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 5)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 5);
      Rgba color;
      if (ring == 0) {
        color = pal::kInk;
      } else if (ring == 1) {
        color = edgePale;
      } else if (ring == 2) {
        color = edge;
      } else if (ring == 3) {
        color = pal::kInk;
      } else {
        // Translucent, darker toward the bottom, tinted by the side's colour.
        const float t = static_cast<float>(y) / static_cast<float>(h);
        color = WithAlpha(Mix(tint, pal::kInk, 0.35f + t * 0.5f), 214);
      }
      SetPixel(c, x, y, color);
    }
  }
  // A band and a rule set the name apart from the numbers below it.
  BlendRect(c, 4, 4, w - 8, 28, WithAlpha(tint, 150));
  FillRect(c, 8, 32, w - 16, 1, WithAlpha(edge, 150));
  FillRect(c, 8, 33, w - 16, 1, WithAlpha(pal::kInk, 180));
  // The game draws the figure at (140, 63); a recessed slot keeps it from floating.
  FillRect(c, 137, 60, 38, 38, pal::kInk);
  FillRect(c, 138, 61, 36, 36, WithAlpha(pal::kNight, 235));
  FrameRect(c, 137, 60, 38, 38, edge);
  FillRect(c, 138, 61, 36, 1, WithAlpha(pal::kInk, 220));
  // Gold studs tie the panels to the gold trim of the cursors and banners.
  const int studs[4][2] = {{5, 5}, {w - 8, 5}, {5, h - 8}, {w - 8, h - 8}};
  for (const auto& s : studs) {
    FillRect(c, s[0], s[1], 3, 3, pal::kGold);
    SetPixel(c, s[0], s[1], pal::kGoldPale);
    SetPixel(c, s[0] + 2, s[1] + 2, pal::kGoldDark);
  }
  return c;
}

Canvas MakeGauge() {
  const int w = 78;
  Canvas c = MakeCanvas(w, 64);
  FillRect(c, 0, 0, w, 16, pal::kInk);
  FrameRect(c, 1, 1, w - 2, 14, pal::kSilver);
  FillRect(c, 2, 2, w - 4, 12, pal::kNight);
  FillRect(c, 2, 2, w - 4, 1, pal::kInk);
  FillRect(c, 2, 13, w - 4, 1, pal::kSlate);
  struct BarTones {
    Rgba shine, body, shade;
  };
  static constexpr BarTones kBars[3] = {
      {pal::kGreenPale, pal::kGreenLight, pal::kGreen},
      {pal::kGoldPale, pal::kGoldLight, pal::kGold},
      {pal::kRedPale, pal::kRedLight, pal::kRed},
  };
  for (int i = 0; i < 3; ++i) {
    const int top = 16 * (i + 1);
    // The bar sits inside the background's frame, so its ends stay framed.
    FillRect(c, 2, top + 2, w - 4, 12, kBars[i].body);
    FillRect(c, 2, top + 2, w - 4, 2, kBars[i].shine);
    FillRect(c, 2, top + 11, w - 4, 3, kBars[i].shade);
    FillRect(c, 4, top + 3, w - 12, 1, pal::kWhite);
  }
  return c;
}

Canvas MakeArrow() {
  Canvas shape = MakeCanvas(32, 32);
  const Point head[] = {{17, 6}, {28, 16}, {17, 26}};
  FillRect(shape, 5, 12, 13, 8, pal::kGold);
  FillPolygon(shape, head, 3, pal::kGold);
  Canvas c = shape;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (GetPixel(shape, x, y).a == 0) {
        continue;
      }
      const bool top = GetPixel(shape, x, y - 1).a == 0 || GetPixel(shape, x - 1, y).a == 0;
      const bool low = GetPixel(shape, x, y + 1).a == 0 || GetPixel(shape, x, y + 2).a == 0;
      SetPixel(
          c, x, y,
          top ? pal::kGoldPale : (low ? pal::kGoldDark : (y < 16 ? pal::kGoldLight : pal::kGold)));
    }
  }
  OutlineShapes(c, pal::kInk);
  return c;
}
