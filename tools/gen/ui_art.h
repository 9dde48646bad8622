// SPDX-License-Identifier: GPL-3.0-or-later
// Cursors, reach tints, menu rows, status frames, the gauge and the arrow.
#pragma once

#include "tools/gen/canvas.h"

// Map cursor blink frames, 32 x 32, brackets on the square's corners;
// frame 1 is the brighter one, with longer arms.
Canvas MakeCursor(int frame);
// Reach tints laid over squares: blue for movement, red for attack.
Canvas MakeReachTint(bool attack);
// One menu row, MenuPanelWidth x 30, and the two blink frames of the
// highlight over it.
Canvas MakeMenuPanel();
Canvas MakeMenuCursor(int frame);
// Status panel frame, 200 x 120, blue-ish for the player, red-ish for the enemy.
Canvas MakeStatusFrame(bool enemy);
// 78 x 64: the empty track, then green, yellow and red bars, 16 rows each,
// all at the foot of their cells.
Canvas MakeGauge();
// A small arrow pointing right.
Canvas MakeArrow();
