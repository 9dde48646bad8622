// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the tactics aids: the danger zone's tint, the strike
// forecast's panel, and the marks of an enemy's intent.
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
// IntentDotSize square: one dot of the line from an enemy to the soldier
// it will strike, red ringed in ink to stand out on any ground.
Canvas MakeIntentDot();
// 32 x 32, over the soldier an enemy will strike: a red ring with four
// ticks, its middle clear so the soldier shows through.
Canvas MakeIntentMark();
