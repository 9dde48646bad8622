// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/aid_art.h"

#include <cmath>

#include "core/data_files.h"
#include "tools/gen/palette.h"

// The stripe test (x + y) % 8 < 2 keeps 2 of every 8 diagonals, so each stripe is two pixels wide
// and runs along a line of constant x + y. For example, (0,0), (1,0) and (0,1) take GoldDark, but
// (2,0) stays Hazard.
Canvas MakeDangerTint() {
  Canvas c = MakeCanvas(32, 32, pal::Hazard);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if ((x + y) % 8 < 2) SetPixel(c, x, y, pal::GoldDark);
    }
  }
  // The border is drawn after the stripes, so it covers their ends at the edge.
  FrameRect(c, 0, 0, 32, 32, pal::GoldDark);
  return c;
}

Canvas MakeForecastPanel() {
  const int w = ForecastPanelWidth;
  const int h = ForecastPanelHeight;
  // The fill's alpha of 220 lets the scene show faintly through. The three frames step in one
  // pixel each, giving a three-tone border.
  Canvas c = MakeCanvas(w, h, WithAlpha(pal::Ink, 220));
  FrameRect(c, 0, 0, w, h, pal::Ink);
  FrameRect(c, 1, 1, w - 2, h - 2, pal::Silver);
  FrameRect(c, 2, 2, w - 4, h - 4, pal::Slate);
  return c;
}

Canvas MakeIntentDot() {
  const float middle = IntentDotSize / 2.0f;
  Canvas c = MakeCanvas(IntentDotSize, IntentDotSize, pal::Clear);
  FillEllipse(c, middle, middle, middle, middle, pal::Ink);
  FillEllipse(c, middle, middle, middle - 1.5f, middle - 1.5f, pal::RedLight);
  return c;
}

Canvas MakeIntentMark() {
  Canvas c = MakeCanvas(32, 32, pal::Clear);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Adding 0.5 samples pixel centres about the true middle at 16, so the ring is symmetric.
      // Column 15 gives dx = -0.5 and column 16 gives +0.5.
      const float dx = static_cast<float>(x) + 0.5f - 16.0f;
      const float dy = static_cast<float>(y) + 0.5f - 16.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // A red ring edged in ink on both sides.
      if (r >= 11.0f && r <= 15.5f) {
        // Radii from 11 up to 12 and above 14.5 give the ink edges, leaving a red band of 2.5
        // pixels between them.
        SetPixel(c, x, y, r < 12.0f || r > 14.5f ? pal::Ink : pal::RedLight);
      }
    }
  }
  // Ticks pointing in from the ring, at its four sides.
  FillRect(c, 15, 0, 2, 9, pal::RedLight);
  // Each tick is 2 pixels wide, centred on columns or rows 15–16, and runs 9 pixels in from the
  // edge. That reaches a radius of 7.5, inside the ring's inner radius of 11, and the ticks
  // overwrite the ring where they cross it.
  FillRect(c, 15, 23, 2, 9, pal::RedLight);
  FillRect(c, 0, 15, 9, 2, pal::RedLight);
  FillRect(c, 23, 15, 9, 2, pal::RedLight);
  return c;
}
