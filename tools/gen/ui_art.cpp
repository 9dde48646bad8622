// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/ui_art.h"

#include <algorithm>

#include "core/data_files.h"
#include "tools/gen/palette.h"

namespace {

// The gauge's track: its top row within a 16-row cell, and its rows, a
// frame around a bar two rows tall.
constexpr int TrackTop = 12;
constexpr int TrackRows = 4;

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
  OutlineShapes(shape, pal::Ink);
  Blit(c, shape, 0, 0);
}

}  // namespace

Canvas MakeCursor(int frame) {
  Canvas c = MakeCanvas(32, 32);
  // On the square's very edge, outlined inward only: the "E" of a unit that
  // has acted fills the square's lower right, and a bracket set further in
  // would hide its foot and leave an "F". The blink lengthens the arms.
  if (frame == 0) {
    DrawBrackets(c, {0, 7, pal::GoldLight, pal::Gold});
  } else {
    DrawBrackets(c, {0, 9, pal::White, pal::GoldPale});
  }
  return c;
}

Canvas MakeReachTint(bool attack) {
  const Rgba fill = attack ? pal::Red : pal::Blue;
  const Rgba edge = attack ? pal::RedPale : pal::BluePale;
  const Rgba inner = attack ? pal::RedLight : pal::BlueLight;
  Canvas c = MakeCanvas(32, 32, fill);
  FrameRect(c, 0, 0, 32, 32, edge);
  FrameRect(c, 1, 1, 30, 30, inner);
  return c;
}

Canvas MakeMenuPanel() {
  const int w = MenuPanelWidth;
  const int h = 30;
  Canvas c = MakeCanvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 3)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 3);
      Rgba color = y < h / 2 ? pal::Slate : pal::Night;
      if (ring == 0) {
        color = pal::Ink;
      } else if (ring == 1) {
        color = y < h / 2 ? pal::Pale : pal::Silver;
      } else if (ring == 2) {
        color = pal::Ink;
      } else if (y == 3) {
        color = pal::Grey;
      }
      SetPixel(c, x, y, color);
    }
  }
  return c;
}

Canvas MakeMenuCursor(int frame) {
  const int w = MenuPanelWidth;
  const int h = 30;
  Canvas c = MakeCanvas(w, h);
  const Rgba body = frame == 0 ? pal::GoldLight : pal::White;
  const Rgba shade = frame == 0 ? pal::Gold : pal::GoldLight;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 3)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 3);
      if (ring == 0) {
        SetPixel(c, x, y, pal::Ink);
      } else if (ring == 1 || ring == 2) {
        SetPixel(c, x, y, ring == 1 ? body : shade);
      } else if (ring == 3) {
        SetPixel(c, x, y, pal::Ink);
      } else {
        // A faint warm wash marks the row without hiding its label.
        SetPixel(c, x, y, WithAlpha(pal::GoldLight, frame == 0 ? 40 : 64));
      }
    }
  }
  return c;
}

Canvas MakeStatusFrame(bool enemy) {
  const int w = 200;
  const int h = 120;
  const Rgba edge = enemy ? pal::RedLight : pal::BlueLight;
  const Rgba edgePale = enemy ? pal::RedPale : pal::BluePale;
  const Rgba tint = enemy ? pal::RedDeep : pal::BlueDeep;
  Canvas c = MakeCanvas(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!InsideRounded(x, y, w, h, 5)) {
        continue;
      }
      const int ring = RingIndex(x, y, w, h, 5);
      Rgba color;
      if (ring == 0) {
        color = pal::Ink;
      } else if (ring == 1) {
        color = edgePale;
      } else if (ring == 2) {
        color = edge;
      } else if (ring == 3) {
        color = pal::Ink;
      } else {
        // Translucent, darker toward the bottom, tinted by the side's colour.
        const float t = static_cast<float>(y) / static_cast<float>(h);
        color = WithAlpha(Mix(tint, pal::Ink, 0.35f + t * 0.5f), 214);
      }
      SetPixel(c, x, y, color);
    }
  }
  // A band and a rule set the name apart from the numbers below it.
  BlendRect(c, 4, 4, w - 8, 28, WithAlpha(tint, 150));
  FillRect(c, 8, 32, w - 16, 1, WithAlpha(edge, 150));
  FillRect(c, 8, 33, w - 16, 1, WithAlpha(pal::Ink, 180));
  // The game draws the figure at (140, 63); a recessed slot keeps it from floating.
  FillRect(c, 137, 60, 38, 38, pal::Ink);
  FillRect(c, 138, 61, 36, 36, WithAlpha(pal::Night, 235));
  FrameRect(c, 137, 60, 38, 38, edge);
  FillRect(c, 138, 61, 36, 1, WithAlpha(pal::Ink, 220));
  // Gold studs tie the panels to the gold trim of the cursors and banners.
  const int studs[4][2] = {{5, 5}, {w - 8, 5}, {5, h - 8}, {w - 8, h - 8}};
  for (const auto& s : studs) {
    FillRect(c, s[0], s[1], 3, 3, pal::Gold);
    SetPixel(c, s[0], s[1], pal::GoldPale);
    SetPixel(c, s[0] + 2, s[1] + 2, pal::GoldDark);
  }
  return c;
}

Canvas MakeGauge() {
  const int w = 78;
  Canvas c = MakeCanvas(w, 64);
  // The panel writes "HP 55/55" over the gauge, so the gauge keeps to the
  // foot of its cell: a thin bar under the figures, never behind them.
  FillRect(c, 0, TrackTop, w, 1, pal::Ink);
  FillRect(c, 0, TrackTop + 1, w, TrackRows - 2, pal::Night);
  FillRect(c, 0, TrackTop + 1, 1, TrackRows - 2, pal::Ink);
  FillRect(c, w - 1, TrackTop + 1, 1, TrackRows - 2, pal::Ink);
  FillRect(c, 0, TrackTop + TrackRows - 1, w, 1, pal::Ink);
  struct BarTones {
    Rgba body, shade;
  };
  static constexpr BarTones Bars[3] = {
      {pal::GreenPale, pal::Green},
      {pal::GoldPale, pal::Gold},
      {pal::RedPale, pal::Red},
  };
  for (int i = 0; i < 3; ++i) {
    const int top = 16 * (i + 1) + TrackTop + 1;
    // Within the track's frame, so its ends stay framed.
    FillRect(c, 1, top, w - 2, 1, Bars[i].body);
    FillRect(c, 1, top + 1, w - 2, 1, Bars[i].shade);
  }
  return c;
}

Canvas MakeArrow() {
  Canvas shape = MakeCanvas(32, 32);
  const Point head[] = {{17, 6}, {28, 16}, {17, 26}};
  FillRect(shape, 5, 12, 13, 8, pal::Gold);
  FillPolygon(shape, head, 3, pal::Gold);
  Canvas c = shape;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (GetPixel(shape, x, y).a == 0) {
        continue;
      }
      const bool top = GetPixel(shape, x, y - 1).a == 0 || GetPixel(shape, x - 1, y).a == 0;
      const bool low = GetPixel(shape, x, y + 1).a == 0 || GetPixel(shape, x, y + 2).a == 0;
      SetPixel(c, x, y,
               top ? pal::GoldPale : (low ? pal::GoldDark : (y < 16 ? pal::GoldLight : pal::Gold)));
    }
  }
  OutlineShapes(c, pal::Ink);
  return c;
}
