// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

Canvas MakeCanvas(int w, int h, Rgba fill) {
  Canvas c;
  c.w = w;
  c.h = h;
  // The width and height are multiplied as size_t, so the pixel count is computed in the vector's
  // size type rather than in int.
  c.px.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
  return c;
}

bool InBounds(const Canvas& c, int x, int y) { return x >= 0 && y >= 0 && x < c.w && y < c.h; }

Rgba GetPixel(const Canvas& c, int x, int y) {
  if (!InBounds(c, x, y)) {
    // Reads outside the canvas return fully transparent black. This lets Blit, Crop and
    // OutlineShapes read past edges without their own checks.
    return {};
  }
  return c.px[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
}

// Writes outside the canvas are dropped, so every drawing routine clips for free.
void SetPixel(Canvas& c, int x, int y, Rgba color) {
  if (InBounds(c, x, y)) {
    c.px[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)] = color;
  }
}

void BlendPixel(Canvas& c, int x, int y, Rgba color) {
  if (!InBounds(c, x, y) || color.a == 0) {
    return;
  }
  Rgba& d = c.px[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
  const int sa = color.a;
  // da is the destination's alpha scaled by how much the source leaves uncovered, and oa is the
  // result alpha. For sa = 128 over d.a = 255: da = 255·127/255 = 127 and oa = 255. A red channel
  // of 255 over 0 then gives (255·128 + 0 + 127)/255 = 128.
  const int da = d.a * (255 - sa) / 255;
  const int oa = sa + da;
  if (oa == 0) {
    d = {};
    return;
  }
  auto channel = [&](uint8_t s, uint8_t t) {
    // Adding oa/2 before the division rounds to the nearest value instead of down.
    return static_cast<uint8_t>((s * sa + t * da + oa / 2) / oa);
  };
  d = {channel(color.r, d.r), channel(color.g, d.g), channel(color.b, d.b),
       static_cast<uint8_t>(oa)};
}

void FillRect(Canvas& c, int x, int y, int w, int h, Rgba color) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      SetPixel(c, i, j, color);
    }
  }
}

void BlendRect(Canvas& c, int x, int y, int w, int h, Rgba color) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      BlendPixel(c, i, j, color);
    }
  }
}

// Four 1-pixel strips draw the frame, and the corners are drawn twice. This does no harm because
// SetPixel overwrites.
void FrameRect(Canvas& c, int x, int y, int w, int h, Rgba color) {
  FillRect(c, x, y, w, 1, color);
  FillRect(c, x, y + h - 1, w, 1, color);
  FillRect(c, x, y, 1, h, color);
  FillRect(c, x + w - 1, y, 1, h, color);
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba color) {
  // The floor/ceil box can include a pixel past the edge on each side. The centre test below
  // rejects those.
  const int x0 = static_cast<int>(std::floor(cx - rx));
  const int x1 = static_cast<int>(std::ceil(cx + rx));
  const int y0 = static_cast<int>(std::floor(cy - ry));
  const int y1 = static_cast<int>(std::ceil(cy + ry));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Sample pixel centres so small ellipses stay symmetric.
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) {
        BlendPixel(c, x, y, color);
      }
    }
  }
}

// Integer Bresenham with a combined error term, valid in every direction. Both endpoints are
// plotted and each pixel is blended exactly once.
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba color) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    BlendPixel(c, x0, y0, color);
    if (x0 == x1 && y0 == y1) {
      break;
    }
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void DrawThickLine(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba color) {
  const float half = width * 0.5f;
  const int minx = static_cast<int>(std::floor(std::min(x0, x1) - half));
  const int maxx = static_cast<int>(std::ceil(std::max(x0, x1) + half));
  const int miny = static_cast<int>(std::floor(std::min(y0, y1) - half));
  const int maxy = static_cast<int>(std::ceil(std::max(y0, y1) + half));
  const float vx = x1 - x0;
  const float vy = y1 - y0;
  // Clamping len2 avoids dividing by zero: a zero-length line becomes a disc of the given width
  // around (x0, y0).
  const float len2 = std::max(vx * vx + vy * vy, 1e-6f);
  for (int y = miny; y <= maxy; ++y) {
    for (int x = minx; x <= maxx; ++x) {
      const float px = static_cast<float>(x) + 0.5f - x0;
      const float py = static_cast<float>(y) + 0.5f - y0;
      // t projects the pixel centre onto the segment, clamped to [0, 1]. Pixels beyond an end
      // therefore measure from that endpoint, which gives round caps.
      const float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
      const float ex = px - t * vx;
      const float ey = py - t * vy;
      if (ex * ex + ey * ey <= half * half) {
        BlendPixel(c, x, y, color);
      }
    }
  }
}

void Blit(Canvas& dst, const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h; ++j) {
    for (int i = 0; i < src.w; ++i) {
      // Blending, not copying, keeps dst wherever src is transparent. Pixels landing outside dst
      // are dropped by BlendPixel.
      BlendPixel(dst, x + i, y + j, GetPixel(src, i, j));
    }
  }
}

Canvas Crop(const Canvas& src, int x, int y, int w, int h) {
  // Any part of the requested region outside src reads as transparent.
  Canvas out = MakeCanvas(w, h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      SetPixel(out, i, j, GetPixel(src, x + i, y + j));
    }
  }
  return out;
}

Canvas FlipHorizontal(const Canvas& src) {
  Canvas out = MakeCanvas(src.w, src.h);
  for (int j = 0; j < src.h; ++j) {
    for (int i = 0; i < src.w; ++i) {
      SetPixel(out, src.w - 1 - i, j, GetPixel(src, i, j));
    }
  }
  return out;
}

Canvas ScaleNearest(const Canvas& src, int factor) {
  Canvas out = MakeCanvas(src.w * factor, src.h * factor);
  for (int j = 0; j < out.h; ++j) {
    for (int i = 0; i < out.w; ++i) {
      // Integer division maps each source pixel to a factor × factor block. With factor 3, output
      // columns 0–2 all read source column 0.
      SetPixel(out, i, j, GetPixel(src, i / factor, j / factor));
    }
  }
  return out;
}

void OutlineShapes(Canvas& c, Rgba ink) {
  // The snapshot keeps newly inked pixels from counting as shape, so the ring stays one pixel
  // wide. Only fully transparent pixels whose four side neighbours include one with alpha above
  // 127 are inked. Diagonal neighbours do not count.
  const Canvas before = c;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      if (GetPixel(before, x, y).a != 0) {
        continue;
      }
      const bool touches = GetPixel(before, x - 1, y).a > 127 ||
                           GetPixel(before, x + 1, y).a > 127 ||
                           GetPixel(before, x, y - 1).a > 127 || GetPixel(before, x, y + 1).a > 127;
      if (touches) {
        SetPixel(c, x, y, ink);
      }
    }
  }
}

Rgba WithAlpha(Rgba color, int alpha) {
  // Clamping before narrowing makes 300 become 255 rather than wrap.
  color.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  return color;
}

Rgba Mix(Rgba a, Rgba b, float t) {
  // Values are rounded with lround, so t = 0.5 between 0 and 255 gives 128.
  t = std::clamp(t, 0.0f, 1.0f);
  auto lerp = [t](uint8_t p, uint8_t q) {
    return static_cast<uint8_t>(
        std::lround(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * t));
  };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

bool SavePng(const Canvas& c, const std::string& path) {
  // SDL_PIXELFORMAT_RGBA32 lays bytes out as R, G, B, A in memory on any byte order, which is what
  // the 4-byte copy writes. Rows advance by pitch, which can be wider than w·4.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    return false;
  }
  SDL_LockSurface(surface);
  for (int y = 0; y < c.h; ++y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < c.w; ++x) {
      const Rgba p = GetPixel(c, x, y);
      // Fully transparent pixels are zeroed so hidden colour never leaks into the file.
      const uint8_t bytes[4] = {p.a ? p.r : uint8_t{0}, p.a ? p.g : uint8_t{0},
                                p.a ? p.b : uint8_t{0}, p.a};
      std::memcpy(row + x * 4, bytes, 4);
    }
  }
  SDL_UnlockSurface(surface);
  // IMG_SavePNG returns 0 on success. The surface is freed whether or not the save worked.
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

void FillPolygon(Canvas& c, const Point* points, int count, Rgba color) {
  if (count < 3) {
    return;
  }
  float miny = points[0].y;
  float maxy = points[0].y;
  for (int i = 1; i < count; ++i) {
    miny = std::min(miny, points[i].y);
    maxy = std::max(maxy, points[i].y);
  }
  // Each row is sampled at its centre. An edge counts only when sy is in the half-open span [low
  // y, high y). A vertex lying on the scanline is therefore counted once, and horizontal edges
  // never are.
  for (int y = static_cast<int>(std::floor(miny)); y <= static_cast<int>(std::ceil(maxy)); ++y) {
    const float sy = static_cast<float>(y) + 0.5f;
    std::vector<float> xs;
    for (int i = 0; i < count; ++i) {
      const Point a = points[i];
      const Point b = points[(i + 1) % count];
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
        xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair into spans under the even-odd rule. A pixel is filled when its centre
    // lies inside the span. For xs[k] = 2.3, ceil(1.8) = 2, and pixel 2's centre at 2.5 is the
    // first inside.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      for (int x = static_cast<int>(std::ceil(xs[k] - 0.5f));
           static_cast<float>(x) + 0.5f <= xs[k + 1]; ++x) {
        BlendPixel(c, x, y, color);
      }
    }
  }
}
