// SPDX-License-Identifier: GPL-3.0-or-later
// What the kit had to tell since it was last asked, acted on: its notes
// said in the program's words, a window or sound choice the player changed
// kept in the settings file, its trace lines written.
#pragma once

// Once a frame, and once more after the kit has ended.
void TakeKitNews();

// The kit lost its display (the X server went away), and the game ended
// for it: a failure, though the recording and settings are kept.
bool DisplayWasLost();
