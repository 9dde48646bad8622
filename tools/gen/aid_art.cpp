// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/aid_art.h"

#include "core/data_files.h"
#include "tools/gen/palette.h"

Canvas MakeDangerTint() {
  Canvas c = MakeCanvas(32, 32, pal::Hazard);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if ((x + y) % 8 < 2) SetPixel(c, x, y, pal::GoldDark);
    }
  }
  FrameRect(c, 0, 0, 32, 32, pal::GoldDark);
  return c;
}

Canvas MakeForecastPanel() {
  const int w = ForecastPanelWidth;
  const int h = ForecastPanelHeight;
  Canvas c = MakeCanvas(w, h, WithAlpha(pal::Ink, 220));
  FrameRect(c, 0, 0, w, h, pal::Ink);
  FrameRect(c, 1, 1, w - 2, h - 2, pal::Silver);
  FrameRect(c, 2, 2, w - 4, h - 4, pal::Slate);
  return c;
}
