// SPDX-License-Identifier: GPL-3.0-or-later
// The battlefield picture.
#pragma once

#include "tools/gen/canvas.h"

// The battlefield picture, 32 x 32 pixels per square, drawn from the terrain grid.
Canvas MakeMapImage();
