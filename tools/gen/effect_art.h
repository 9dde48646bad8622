// SPDX-License-Identifier: GPL-3.0-or-later
// The strike effect sheets.
#pragma once

#include "tools/gen/canvas.h"

// Five 50 x 50 frames in a row (250 x 50): a sword slash, and a burst of magic.
Canvas MakeSlashEffect();
Canvas MakeMagicEffect();
