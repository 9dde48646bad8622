// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/noise.h"

#include <cmath>

uint32_t HashInts(int x, int y, uint32_t seed) {
  // Multiplies, rotates and xor-shifts the seed and both coordinates. Unsigned arithmetic wraps,
  // so negative coordinates give a fixed result on every run.
  uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float Hash01(int x, int y, uint32_t seed) {
  // Keeps the top 24 bits and divides by 2^24, giving a value in [0, 1) that a float holds
  // exactly.
  return static_cast<float>(HashInts(x, y, seed) >> 8) / 16777216.0f;
}

float ValueNoise(float x, float y, uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // The smoothstep curve makes the slope zero at lattice points, so the noise shows no creases
  // along cell edges.
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  const float a = Hash01(ix, iy, seed);
  const float b = Hash01(ix + 1, iy, seed);
  const float c = Hash01(ix, iy + 1, seed);
  const float d = Hash01(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, uint32_t seed, int octaves) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Each octave doubles the frequency, halves the weight and offsets the seed by 101. Dividing
    // by total keeps the result in [0, 1]; three octaves weigh .5 + .25 + .125 = .875. Octaves
    // must be at least 1, or total stays zero.
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * weight;
    total += weight;
    x *= 2.0f;
    y *= 2.0f;
    weight *= 0.5f;
  }
  return sum / total;
}

float BayerThreshold(int x, int y) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Masking with & 3 tiles the matrix every four pixels. Adding 0.5 centres each of the 16 levels,
  // so 0 maps to 1/32 and 15 to 31/32.
  return (static_cast<float>(Bayer[y & 3][x & 3]) + 0.5f) / 16.0f;
}
