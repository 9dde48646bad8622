// SPDX-License-Identifier: GPL-3.0-or-later
// The map cursor and the reach overlay.
#pragma once

#include <cstdint>

struct MapCursor {
  int images[2] = {-1, -1};
  std::int32_t row = 0;
  std::int32_t column = 0;
  // Raised by 1/16 each update; its whole part picks the blink image.
  double blink = 0.0;
};

extern MapCursor Cursor;

void LoadCursorImages();
void ReleaseCursorImages();
void UpdateCursor();
void DrawCursor();
void PlaceCursor(std::int32_t column, std::int32_t row);
void DrawReachOverlay(std::int32_t kind);
