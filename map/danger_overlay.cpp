// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/danger_overlay.h"

#include <algorithm>

#include "map/battle_map.h"
#include "map/reach.h"
#include "map/view.h"
#include "platform/kit.h"

// Tints each visible square that the danger record marks, drawing its image blended at
// DangerOpacity over the window; nothing is drawn unless the record is shown, has an image and
// holds one entry per map square.
DangerOverlayRecord DangerOverlay;

void DrawDangerOverlay() {
  if (!DangerOverlay.shown || DangerOverlay.image < 0) return;
  std::size_t squares = static_cast<std::size_t>(Map.width) * static_cast<std::size_t>(Map.height);
  // A list of another length, say 400 entries on a 20 x 30 map needing 600, is not drawn, since
  // ReachIndex would read past its end.
  if (DangerOverlay.squares.size() != squares) return;
  const int firstColumn = std::max(Map.viewColumn, 0);
  const int endColumn = std::min(Map.width, Map.viewColumn + ViewColumns);
  const int firstRow = std::max(Map.viewRow, 0);
  const int endRow = std::min(Map.height, Map.viewRow + ViewRows);
  KitSetBlend(KitBlendAlpha, DangerOpacity);
  for (int column = firstColumn; column < endColumn; ++column) {
    for (int row = firstRow; row < endRow; ++row) {
      if (DangerOverlay.squares[ReachIndex(column, row)] == 0) continue;
      KitDrawImage((column - Map.viewColumn) * SquareSize, (row - Map.viewRow) * SquareSize,
                   DangerOverlay.image, 1);
    }
  }
  // Later draws come out opaque again.
  KitSetBlend(KitBlendNone, 0);
}
