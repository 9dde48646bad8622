// SPDX-License-Identifier: GPL-3.0-or-later
// Light and tone helpers shared by the map, the figures and the panels.
#pragma once

#include "tools/gen/canvas.h"

// Light comes from the upper left everywhere, so every picture agrees on its shadows.
// Returns a value in [0, 1] for a point on a dome whose outline is the unit circle.
float DomeLight(float nx, float ny);
// Picks one of `count` tones (darkest first) for a light value, dithered at the band edges.
Rgba PickTone(const Rgba* tones, int count, float light, int x, int y);
// A dome (tree crown, hill, orb) shaded in bands and ringed with `ink`.
void FillShadedDome(Canvas& c, float cx, float cy, float rx, float ry, const Rgba* tones, int count,
                    Rgba ink);
