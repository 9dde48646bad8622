// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the tactics aids: the danger zone's tint and the strike
// forecast's panel.
#pragma once

#include "tools/gen/canvas.h"

// 32 x 32, laid over every square an enemy could strike next: amber with
// dark diagonal stripes, told from the blue and red reach tints by its
// lightness and its stripes as well as its hue, so colour-blind eyes tell
// it too.
Canvas MakeDangerTint();
// The panel behind the strike forecast's lines, ForecastPanelWidth x
// ForecastPanelHeight.
Canvas MakeForecastPanel();
