// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic noise and dithering for natural-looking texture.
#pragma once

#include <cstdint>

// Fixed-seed hashing stands in for randomness so every run draws the same pixels.
uint32_t HashInts(int x, int y, uint32_t seed);
float Hash01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1], lattice spacing of one unit.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves in [0, 1] for natural-looking variation.
float FractalNoise(float x, float y, uint32_t seed, int octaves);
// 4 x 4 ordered-dither threshold in (0, 1), for blending two palette tones without new colours.
float BayerThreshold(int x, int y);
