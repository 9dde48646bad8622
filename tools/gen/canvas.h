// SPDX-License-Identifier: GPL-3.0-or-later
// The picture the generator draws into, its pixel operations and PNG output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Row-major RGBA pixels; every picture is drawn into one of these.
struct Canvas {
  int w = 0;
  int h = 0;
  std::vector<Rgba> px;
};

Canvas MakeCanvas(int w, int h, Rgba fill = {});
bool InBounds(const Canvas& c, int x, int y);
Rgba GetPixel(const Canvas& c, int x, int y);
void SetPixel(Canvas& c, int x, int y, Rgba color);
// Source-over compositing, so translucent strokes build up like paint.
void BlendPixel(Canvas& c, int x, int y, Rgba color);

void FillRect(Canvas& c, int x, int y, int w, int h, Rgba color);
void BlendRect(Canvas& c, int x, int y, int w, int h, Rgba color);
void FrameRect(Canvas& c, int x, int y, int w, int h, Rgba color);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba color);
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba color);
void DrawThickLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba color);

void Blit(Canvas& dst, const Canvas& src, int x, int y);
Canvas Crop(const Canvas& src, int x, int y, int w, int h);
Canvas FlipHorizontal(const Canvas& src);
Canvas ScaleNearest(const Canvas& src, int factor);
// Draws a 1-pixel ring of `ink` around every opaque shape, the pixel-art outline.
void OutlineShapes(Canvas& c, Rgba ink);

Rgba WithAlpha(Rgba color, int alpha);
Rgba Mix(Rgba a, Rgba b, float t);

bool SavePng(const Canvas& c, const std::string& path);

struct Point {
  float x, y;
};
// Fills a polygon given in order, sampling pixel centres with the even-odd rule.
void FillPolygon(Canvas& c, const Point* points, int count, Rgba color);
