// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/gen/canvas.h"

// The game's icon, size x size: a swordsman of the player's army on a dusk
// badge rimmed in gold, as the desktop menu and the window show it.
Canvas MakeIcon(int size);
