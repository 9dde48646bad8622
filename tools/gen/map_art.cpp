// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/map_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gen/noise.h"
#include "tools/gen/palette.h"
#include "tools/gen/shading.h"
#include "tools/gen/terrain.h"

namespace {

// Paints the battlefield picture from the terrain grid. MakeMapImage asks PaintGround for every
// pixel's colour and Surface kind, then DecorateGround adds marks using those kinds, then bridges
// and fords are drawn over their squares, then the trees, hills and peaks from CollectProps are
// drawn back to front, and finally a faint grid. Borders between ground kinds come from
// thresholding Coverage, the share of a box around a pixel that lies on squares of given kinds,
// shifted by noise. All texture comes from noise and hashes with fixed seeds, so the picture is
// identical on every run.
constexpr uint32_t Bit(Ground g) { return 1u << static_cast<int>(g); }

// Bridge and Ford count as wet so banks and shore wrap around crossings. They also count as path
// so roads join up through them.
constexpr uint32_t WetMask = Bit(Ground::Water) | Bit(Ground::Bridge) | Bit(Ground::Ford);
constexpr uint32_t PathMask = Bit(Ground::Road) | Bit(Ground::Bridge) | Bit(Ground::Ford);

bool Has(uint32_t mask, Ground g) { return (mask & Bit(g)) != 0; }

// What each pixel of the ground became, so later passes decorate only their own kind.
enum class Surface : uint8_t { Grass, ForestFloor, Rock, Meadow, Road, Shore, Foam, Water };

// Share of a box around a point covered by squares of the given kinds; thresholding it
// rounds corners and softens borders while long edges stay on the square lines.
float Coverage(float x, float y, float radius, uint32_t mask) {
  // The box spans squares c0..c1 by r0..r1. With the radii used here (9 and 13) and 32-pixel
  // squares, the box is at most 26 pixels wide, so it touches at most 2 x 2 squares.
  const int c0 = static_cast<int>(std::floor((x - radius) / Square));
  const int c1 = static_cast<int>(std::floor((x + radius) / Square));
  const int r0 = static_cast<int>(std::floor((y - radius) / Square));
  const int r1 = static_cast<int>(std::floor((y + radius) / Square));
  float covered = 0.0f;
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      if (!Has(mask, GroundAt(c, r))) {
        continue;
      }
      const float left = static_cast<float>(c * Square);
      const float top = static_cast<float>(r * Square);
      // Overlap of the box with this square on each axis; zero or negative means the two do not
      // meet.
      const float ox = std::min(x + radius, left + Square) - std::max(x - radius, left);
      const float oy = std::min(y + radius, top + Square) - std::max(y - radius, top);
      if (ox > 0.0f && oy > 0.0f) {
        covered += ox * oy;
      }
    }
  }
  // Divides by the box's area, (2r)^2, giving 0..1. Example with r 13 and 32-pixel squares: at x
  // 29.5, next to a wet column starting at x 32, the box spans 16.5..42.5, overlapping 10.5
  // pixels. With wet rows above and below as well, coverage is 10.5 * 26 / 676, about 0.40.
  return covered / (4.0f * radius * radius);
}

struct Segment {
  float x0, y0, x1, y1;
};

// Pixel centre of a square on one axis: with 32-pixel squares, index 2 gives 80.
float Centre(int index) { return static_cast<float>(index * Square + Square / 2); }

// Roads join the centres of neighbouring path squares and run off the field at its borders.
std::vector<Segment> RoadSegments() {
  std::vector<Segment> segments;
  for (int r = 0; r < MapRows; ++r) {
    for (int c = 0; c < MapCols; ++c) {
      if (!Has(PathMask, GroundAt(c, r))) {
        continue;
      }
      const float cx = Centre(c);
      const float cy = Centre(r);
      // A zero-length segment at every path square, so a path square with no path neighbour still
      // gets a round patch.
      segments.push_back({cx, cy, cx, cy});
      // Only the right and lower neighbours are joined, so each joined pair of squares adds one
      // segment, not two.
      if (c + 1 < MapCols && Has(PathMask, GroundAt(c + 1, r))) {
        segments.push_back({cx, cy, Centre(c + 1), cy});
      }
      if (r + 1 < MapRows && Has(PathMask, GroundAt(c, r + 1))) {
        segments.push_back({cx, cy, cx, Centre(r + 1)});
      }
      if (c == 0 || c == MapCols - 1) {
        // Border squares run 8 pixels past the canvas edge, so the road's rounded end falls
        // outside the picture.
        segments.push_back({cx, cy, c == 0 ? -8.0f : MapCols * Square + 8.0f, cy});
      }
      if (r == 0 || r == MapRows - 1) {
        segments.push_back({cx, cy, cx, r == 0 ? -8.0f : MapRows * Square + 8.0f});
      }
    }
  }
  return segments;
}

// Projects the point onto each segment, clamps the projection to its ends, and keeps the smallest
// distance. A zero-length segment gives the distance to its point. With no segments the result
// stays 1e9, far wider than any road.
float DistanceToSegments(float x, float y, const std::vector<Segment>& segments) {
  float best = 1e9f;
  for (const Segment& s : segments) {
    const float vx = s.x1 - s.x0;
    const float vy = s.y1 - s.y0;
    const float len2 = vx * vx + vy * vy;
    float t = 0.0f;
    if (len2 > 0.0f) {
      t = std::clamp(((x - s.x0) * vx + (y - s.y0) * vy) / len2, 0.0f, 1.0f);
    }
    const float dx = x - (s.x0 + t * vx);
    const float dy = y - (s.y0 + t * vy);
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

// A larger t picks b at more pixels of the Bayer pattern, blending two colours without new ones.
Rgba Dither2(Rgba a, Rgba b, float t, int x, int y) { return t > BayerThreshold(x, y) ? b : a; }

struct GroundPixel {
  Rgba color;
  Surface surface;
};

// Decides in a fixed order: wet squares first, then the land-side bank strip, then roads, then
// rock, forest and hill by coverage, and grass last. Each test returns at once, so an earlier kind
// wins where they overlap.
GroundPixel PaintGround(int x, int y, const std::vector<Segment>& roads) {
  const int col = x / Square;
  const int row = y / Square;
  const Ground g = GroundAt(col, row);
  const float fx = static_cast<float>(x) + 0.5f;
  const float fy = static_cast<float>(y) + 0.5f;
  // The same noisy shift is added to every coverage, so all borders wave together instead of
  // following square lines.
  const float wobble = (ValueNoise(fx / 6.0f, fy / 6.0f, 21) - 0.5f) * 0.14f;
  const float wet = Coverage(fx, fy, 13.0f, WetMask) + wobble;

  if (IsWet(g)) {
    // Bands from the deep middle outward: above 0.62 is water, 0.56..0.62 foam, 0.50..0.56 light
    // sand, and below that sand.
    if (wet > 0.62f) {
      // Maps wet 0.62..0.95 to depth 0..1; for example wet 0.785 gives depth 0.5.
      const float depth = std::clamp((wet - 0.62f) / 0.33f, 0.0f, 1.0f);
      const float swirl = FractalNoise(fx / 18.0f, fy / 9.0f, 5, 2);
      // Depth and swirl noise pick light, mid or dark water, dithered across the 0.35 and 0.75
      // steps.
      const float tone = depth * 0.8f + swirl * 0.35f;
      if (tone < 0.35f) {
        return {Dither2(pal::WaterLight, pal::Water, tone / 0.35f, x, y), Surface::Water};
      }
      if (tone < 0.75f) {
        return {Dither2(pal::Water, pal::WaterDark, (tone - 0.35f) / 0.4f, x, y), Surface::Water};
      }
      return {pal::WaterDark, Surface::Water};
    }
    if (wet > 0.56f) {
      return {pal::Foam, Surface::Foam};
    }
    return {wet > 0.50f ? pal::SandLight : pal::Sand, Surface::Shore};
  }

  // A strip of sand and wet earth lines every bank on the land side too.
  if (wet > 0.44f) {
    return {pal::Sand, Surface::Shore};
  }
  if (wet > 0.41f) {
    return {pal::Earth, Surface::Shore};
  }

  // Only Road squares paint road here; bridges and fords are drawn over their squares later. Road
  // pixels beyond the width fall through to the land colours below.
  if (g == Ground::Road) {
    // Half-width about 8 pixels, varied by noise of up to one pixel either way. The outer 1.2
    // pixels get an earth rim.
    const float width = 8.0f + (ValueNoise(fx / 5.0f, fy / 5.0f, 44) - 0.5f) * 2.0f;
    const float d = DistanceToSegments(fx, fy, roads);
    if (d < width - 1.2f) {
      // About 5% of inner road pixels become earth specks and about 7% light sand specks.
      const float grit = Hash01(x, y, 45);
      if (grit < 0.05f) {
        return {pal::Earth, Surface::Road};
      }
      if (grit > 0.93f) {
        return {pal::SandLight, Surface::Road};
      }
      return {
          Dither2(pal::Sand, pal::Earth, FractalNoise(fx / 9.0f, fy / 9.0f, 46, 2) - 0.25f, x, y),
          Surface::Road};
    }
    if (d < width) {
      return {pal::Earth, Surface::Road};
    }
  }

  // A smaller radius than for water gives these kinds tighter borders. Rock is tested before
  // forest, and forest before hill.
  const float forest = Coverage(fx, fy, 9.0f, Bit(Ground::Forest)) + wobble;
  const float rock = Coverage(fx, fy, 9.0f, Bit(Ground::Mountain)) + wobble;
  const float hill = Coverage(fx, fy, 9.0f, Bit(Ground::Hill)) + wobble;
  // Slow noise for broad colour patches, plus a little per-pixel hash so patch edges are not
  // smooth.
  const float patch =
      FractalNoise(fx / 40.0f, fy / 40.0f, 11, 3) + (Hash01(x, y, 12) - 0.5f) * 0.08f;

  if (rock > 0.5f) {
    const float t = FractalNoise(fx / 7.0f, fy / 7.0f, 13, 2);
    return {t < 0.45f ? pal::RockDark : (t < 0.62f ? pal::EarthDark : pal::Rock), Surface::Rock};
  }
  if (forest > 0.45f) {
    return {Dither2(pal::GreenDeep, pal::GreenDark, patch * 1.6f - 0.2f, x, y),
            Surface::ForestFloor};
  }
  if (hill > 0.5f) {
    return {Dither2(pal::GreenMid, pal::GreenLight, patch * 1.4f - 0.2f, x, y), Surface::Meadow};
  }
  // Low patch values dither Green into GreenMid across 0.27..0.35; higher values dither GreenMid
  // into GreenLight across 0.60..0.70.
  if (patch < 0.35f) {
    return {Dither2(pal::Green, pal::GreenMid, (patch - 0.27f) / 0.08f, x, y), Surface::Grass};
  }
  return {Dither2(pal::GreenMid, pal::GreenLight, (patch - 0.60f) / 0.10f, x, y), Surface::Grass};
}

// Grass tufts, flowers and ripples: sparse marks that break up flat colour.
void DecorateGround(Canvas& c, const std::vector<Surface>& surface) {
  // Clamps to the canvas, so a lookup just outside the edge returns the edge pixel's surface.
  auto surfaceAt = [&](int x, int y) {
    x = std::clamp(x, 0, c.w - 1);
    y = std::clamp(y, 0, c.h - 1);
    return surface[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)];
  };
  // Skips the outer pixel ring, since tufts write to x - 1 and y + 1.
  for (int y = 1; y < c.h - 1; ++y) {
    for (int x = 1; x < c.w - 1; ++x) {
      const Surface s = surfaceAt(x, y);
      const float h = Hash01(x, y, 70);
      // About 1.2% of grass and meadow pixels get a tuft. The pixel below must be the same
      // surface, so tufts do not spill over a border.
      if ((s == Surface::Grass || s == Surface::Meadow) && h < 0.012f && surfaceAt(x, y + 1) == s) {
        SetPixel(c, x, y, pal::GreenPale);
        SetPixel(c, x - 1, y, pal::GreenLight);
        SetPixel(c, x, y + 1, pal::Green);
        SetPixel(c, x - 1, y + 1, pal::Green);
      } else if (s == Surface::Grass && h > 0.9982f) {
        const bool white = Hash01(x, y, 71) < 0.5f;
        SetPixel(c, x, y, white ? pal::White : pal::GoldLight);
        SetPixel(c, x, y + 1, pal::GreenDark);
      } else if (s == Surface::ForestFloor && h < 0.01f) {
        SetPixel(c, x, y, pal::Green);
      }
    }
  }
  // A coarse lattice spaces the ripples, so no stretch of water clumps or looks bare.
  for (int cy = 0; cy < c.h; cy += 7) {
    for (int cx = 0; cx < c.w; cx += 9) {
      if (Hash01(cx, cy, 72) > 0.45f) {
        continue;
      }
      const int x0 = cx + static_cast<int>(Hash01(cx, cy, 73) * 6.0f);
      const int y0 = cy + static_cast<int>(Hash01(cx, cy, 74) * 5.0f);
      const int len = 2 + static_cast<int>(Hash01(cx, cy, 75) * 4.0f);
      bool clear = true;
      // Checks one pixel past each end and the row below, so a ripple lies wholly on open water
      // with a margin.
      for (int i = -1; i <= len; ++i) {
        clear = clear && surfaceAt(x0 + i, y0) == Surface::Water &&
                surfaceAt(x0 + i, y0 + 1) == Surface::Water;
      }
      if (!clear) {
        continue;
      }
      for (int i = 0; i < len; ++i) {
        const Rgba under = GetPixel(c, x0 + i, y0);
        // On water darker than the mid tone, the ripple uses the mid tone; otherwise it uses the
        // light tone. Inner pixels get a brighter crest above.
        const bool dark = under.b < pal::Water.b;
        SetPixel(c, x0 + i, y0, dark ? pal::Water : pal::WaterLight);
        if (i > 0 && i < len - 1) {
          SetPixel(c, x0 + i, y0 - 1, dark ? pal::WaterLight : pal::Foam);
        }
      }
    }
  }
}

void DrawBridge(Canvas& c, int col, int row) {
  // The deck stretches 5 pixels onto each side that is not wet, so it reaches onto the bank.
  // Vertically it covers rows 6..25 of the square.
  const int left = col * Square - (Has(WetMask, GroundAt(col - 1, row)) ? 0 : 5);
  const int right = col * Square + Square + (Has(WetMask, GroundAt(col + 1, row)) ? 0 : 5);
  const int top = row * Square + 6;
  const int bottom = row * Square + 25;
  // A shadow on the water lifts the deck above the river.
  BlendRect(c, left, bottom + 1, right - left, 3, WithAlpha(pal::Ink, 90));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x < right; ++x) {
      // Every fourth column is a dark plank gap. Grain is hashed per 4 x 5 block, so each plank
      // piece keeps one tone.
      const bool gap = (x % 4) == 0;
      const float grain = Hash01(x / 4, y / 5, 80);
      Rgba tone = grain < 0.3f ? pal::Earth : pal::Sand;
      if (y == top + 2) {
        tone = pal::SandLight;
      }
      SetPixel(c, x, y, gap ? pal::EarthDark : tone);
    }
  }
  // Rails and posts make the deck read as a bridge rather than a strip of road.
  for (int x = left; x < right; ++x) {
    for (int rail : {top, top + 1, bottom - 1, bottom}) {
      SetPixel(c, x, rail, rail == top || rail == bottom - 1 ? pal::Earth : pal::EarthDark);
    }
    SetPixel(c, x, top - 1, pal::EarthDeep);
    SetPixel(c, x, bottom + 1, pal::EarthDeep);
    // Posts stand every 8 pixels, starting 2 pixels in from the deck's left end.
    if ((x - left) % 8 == 2) {
      FillRect(c, x, top - 3, 2, 3, pal::EarthDark);
      SetPixel(c, x, top - 3, pal::Sand);
      FillRect(c, x, bottom - 2, 2, 4, pal::EarthDark);
    }
  }
}

void DrawFord(Canvas& c, int col, int row) {
  const int x0 = col * Square;
  const int y0 = row * Square;
  // Shallow gravel under clear water, wide enough to read as a way across.
  for (int y = y0 + 8; y < y0 + 25; ++y) {
    for (int x = x0; x < x0 + Square; ++x) {
      const float edge =
          std::min(static_cast<float>(y - (y0 + 8)), static_cast<float>(y0 + 24 - y));
      const float t =
          FractalNoise(static_cast<float>(x) / 5.0f, static_cast<float>(y) / 5.0f, 90, 2);
      if (edge < 1.0f + t * 2.0f) {
        SetPixel(c, x, y, Dither2(pal::WaterLight, pal::Foam, 0.5f, x, y));
      } else {
        SetPixel(c, x, y, Dither2(pal::Sand, pal::WaterLight, 0.35f + t * 0.3f, x, y));
      }
    }
  }
  // Each stone: x and y within the square, then radius.
  static constexpr int Stones[][3] = {{4, 13, 3},  {13, 19, 3}, {22, 12, 3},
                                      {28, 19, 2}, {9, 20, 2},  {18, 11, 2}};
  for (const auto& s : Stones) {
    const float sx = static_cast<float>(x0 + s[0]);
    const float sy = static_cast<float>(y0 + s[1]);
    const float r = static_cast<float>(s[2]);
    static constexpr Rgba StoneTones[] = {pal::RockDark, pal::Rock, pal::RockLight, pal::Pale};
    FillShadedDome(c, sx, sy, r + 1.0f, r, StoneTones, 4, pal::Night);
  }
}

// baseY is the row a prop stands on and decides drawing order. order numbers props within one
// square. tall is set only for peaks.
struct Prop {
  int baseY;
  int order;
  Ground kind;
  float x, y;
  uint32_t seed;
  bool tall;
};

void DrawTree(Canvas& c, float x, float y, uint32_t seed) {
  // Crown radius 6..7.8 by the seed. A shadow sits to the right of the base, the trunk stands 5
  // pixels above the base, and the crown is centred above the trunk.
  const float size = 6.0f + Hash01(static_cast<int>(seed), 1, 81) * 1.8f;
  FillEllipse(c, x + 1.5f, y + 0.5f, size, 2.5f, WithAlpha(pal::Ink, 80));
  FillRect(c, static_cast<int>(x) - 1, static_cast<int>(y) - 5, 3, 5, pal::EarthDeep);
  FillRect(c, static_cast<int>(x), static_cast<int>(y) - 5, 1, 4, pal::EarthDark);
  static constexpr Rgba Leaves[] = {pal::GreenDeep, pal::GreenDark, pal::Green, pal::GreenMid,
                                    pal::GreenLight};
  FillShadedDome(c, x, y - size - 3.0f, size, size * 0.92f, Leaves, 5, Rgba{14, 30, 26, 255});
}

// A mound with a flat foot: the upper half of a shaded dome whose base melts into the grass.
void DrawMound(Canvas& c, float cx, float baseY, float rx, float ry) {
  static constexpr Rgba Turf[] = {pal::EarthDark, pal::Earth,      pal::Green,
                                  pal::GreenMid,  pal::GreenLight, pal::GreenPale};
  const int left = static_cast<int>(cx - rx) - 2;
  const int top = static_cast<int>(baseY - ry) - 2;
  // Drawn on its own canvas so OutlineShapes rings only this mound before it is blitted onto the
  // map. Only the upper half of the ellipse, ny <= 0, is filled.
  Canvas mound = MakeCanvas(static_cast<int>(rx * 2.0f) + 6, static_cast<int>(ry) + 4);
  for (int j = 0; j < mound.h; ++j) {
    for (int i = 0; i < mound.w; ++i) {
      const int x = left + i;
      const int y = top + j;
      const float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float ny = (static_cast<float>(y) + 0.5f - baseY) / ry;
      if (ny > 0.0f || nx * nx + ny * ny > 1.0f) {
        continue;
      }
      // Terraced bands across the slope read as height lines.
      const float terrace = std::fmod((1.0f + ny) * 3.0f + nx * 0.4f, 1.0f) < 0.12f ? -0.12f : 0.0f;
      SetPixel(mound, i, j,
               PickTone(Turf, 6, DomeLight(nx, ny * 0.9f) * 1.25f - 0.32f + terrace, x, y));
    }
  }
  OutlineShapes(mound, pal::GreenDeep);
  // No outline along the foot, so the mound rises out of the ground rather than sitting on it.
  for (int i = 0; i < mound.w; ++i) {
    SetPixel(mound, i, mound.h - 1, pal::Clear);
    const Rgba above = GetPixel(mound, i, mound.h - 2);
    // Only red and green are compared, to find the outline colour pixels just above the cleared
    // foot row.
    if (above.a != 0 && above.r == pal::GreenDeep.r && above.g == pal::GreenDeep.g) {
      SetPixel(mound, i, mound.h - 2, pal::GreenDark);
    }
  }
  Blit(c, mound, left, top);
}

void DrawHill(Canvas& c, float x, float y, uint32_t seed) {
  // The seed's lowest bit picks which side the smaller back mound sits on. It is drawn first, so
  // the larger front mound overlaps it.
  const float side = (seed & 1u) != 0 ? -1.0f : 1.0f;
  DrawMound(c, x + side * 5.0f, y - 9.0f, 10.0f, 12.0f);
  DrawMound(c, x - side * 3.0f, y, 14.0f, 15.0f);
}

void DrawMountain(Canvas& c, float x, float y, uint32_t seed, bool tall) {
  const float apexX = x + (Hash01(static_cast<int>(seed), 2, 82) - 0.5f) * 6.0f;
  // Height is 20..32 pixels, or 26..38 for a tall peak. Only peaks over 27 pixels get snow.
  const float height = (tall ? 26.0f : 20.0f) + Hash01(static_cast<int>(seed), 3, 82) * 12.0f;
  const float apexY = y - height;
  const float halfBase = height * 0.62f + 4.0f;
  const int w = 56;
  const int h = 46;
  const int ox = static_cast<int>(x) - w / 2;
  const int oy = static_cast<int>(y) - h + 2;
  const bool snowy = height > 27.0f;
  Canvas peak = MakeCanvas(w, h);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const float px = static_cast<float>(ox + i) + 0.5f;
      const float py = static_cast<float>(oy + j) + 0.5f;
      if (py < apexY || py > y) {
        continue;
      }
      // t runs from 0 at the apex to 1 at the base. Each flank moves from the apex to a base
      // corner by t, pulled in by up to 18% at mid-height.
      const float t = (py - apexY) / (y - apexY);
      // Slightly bowed flanks read as rock rather than as a drawn triangle.
      const float bow = 1.0f - 0.18f * std::sin(t * 3.14159f);
      const float leftEdge = apexX + (x - halfBase - apexX) * t * bow;
      const float rightEdge = apexX + (x + halfBase - apexX) * t * bow;
      if (px < leftEdge || px > rightEdge) {
        continue;
      }
      // The ridge wanders a little so the two faces meet on a broken line.
      const float ridge =
          apexX + t * 4.0f +
          (ValueNoise(py / 3.0f, static_cast<float>(seed % 97u), 83) - 0.5f) * 4.0f * t;
      // The face left of the ridge is lit and the right face is shaded.
      const bool lit = px < ridge;
      const int gx = ox + i;
      const int gy = oy + j;
      // The snow line is about 30% of the height below the apex, jittered by up to 4 pixels per
      // two-pixel column.
      const float snowLine =
          apexY + height * 0.3f + Hash01(gx / 2, static_cast<int>(seed), 84) * 4.0f;
      Rgba tone;
      if (snowy && py < snowLine) {
        tone = lit ? pal::Snow : pal::Pale;
      } else if (lit) {
        tone =
            Dither2(pal::RockLight, pal::Rock,
                    (px - leftEdge) / std::max(1.0f, ridge - leftEdge) - 0.2f + t * 0.4f, gx, gy);
      } else {
        tone = Dither2(pal::Rock, pal::RockDark,
                       (px - ridge) / std::max(1.0f, rightEdge - ridge) + 0.1f + t * 0.3f, gx, gy);
      }
      // Scattered crags give the faces some structure.
      if (py > snowLine + 2.0f && Hash01(gx / 2, gy / 3, 85) < 0.07f) {
        tone = lit ? pal::Rock : pal::RockDark;
      }
      SetPixel(peak, i, j, tone);
    }
  }
  OutlineShapes(peak, pal::Ink);
  Blit(c, peak, ox, oy);
}

std::vector<Prop> CollectProps() {
  std::vector<Prop> props;
  for (int r = 0; r < MapRows; ++r) {
    for (int c = 0; c < MapCols; ++c) {
      const Ground g = GroundAt(c, r);
      const float left = static_cast<float>(c * Square);
      const float top = static_cast<float>(r * Square);
      const uint32_t seed = HashInts(c, r, 99);
      // Five trees per forest square at fixed spots, each moved by up to 2 pixels across and 1.5
      // down.
      if (g == Ground::Forest) {
        static constexpr float Spots[][2] = {{9, 14}, {23, 13}, {16, 22}, {7, 29}, {25, 29}};
        int index = 0;
        for (const auto& spot : Spots) {
          const float jx = (Hash01(c * 7 + index, r, 86) - 0.5f) * 4.0f;
          const float jy = (Hash01(c, r * 7 + index, 87) - 0.5f) * 3.0f;
          const float tx = left + spot[0] + jx;
          const float ty = top + spot[1] + jy;
          props.push_back(
              {static_cast<int>(ty), index, g, tx, ty, seed + static_cast<uint32_t>(index), false});
          ++index;
        }
      } else if (g == Ground::Hill) {
        // One hill per hill square, standing 29 pixels below the square's top.
        props.push_back({static_cast<int>(top) + 29, 0, g, left + 16.0f, top + 29.0f, seed, false});
      } else if (g == Ground::Mountain) {
        // A peak with another mountain square above it is drawn taller, so ranges rise toward
        // their back.
        const bool tall = GroundAt(c, r - 1) == Ground::Mountain;
        // One or two peaks per square at uneven spots, so ranges do not line up like tents.
        const bool twin = Hash01(c, r, 91) < 0.45f;
        const float base = top + 28.0f + Hash01(c, r, 90) * 4.0f;
        const float shift = twin ? 7.0f : 0.0f;
        props.push_back({static_cast<int>(base), 0, g, left + 16.0f - shift, base, seed, tall});
        if (twin) {
          // The second peak stands higher in the square (base 20..24 instead of 28..32) and
          // further right. Its seed is changed so its shape differs from the first peak.
          const float base2 = top + 20.0f + Hash01(c, r, 92) * 4.0f;
          props.push_back(
              {static_cast<int>(base2), 1, g, left + 24.0f, base2, seed ^ 0x5bd1e995u, false});
        }
      }
    }
  }
  // Sorting by base row, then by x, draws farther props first, so a prop lower on the map covers
  // one above it. Equal keys keep their collection order.
  std::stable_sort(props.begin(), props.end(), [](const Prop& a, const Prop& b) {
    return a.baseY != b.baseY ? a.baseY < b.baseY : a.x < b.x;
  });
  return props;
}

}  // namespace

Canvas MakeMapImage() {
  Canvas c = MakeCanvas(MapCols * Square, MapRows * Square);
  const std::vector<Segment> roads = RoadSegments();
  // One Surface per pixel, row-major like the canvas, for DecorateGround to read.
  std::vector<Surface> surface(c.px.size(), Surface::Grass);
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const GroundPixel p = PaintGround(x, y, roads);
      SetPixel(c, x, y, p.color);
      surface[static_cast<size_t>(y) * static_cast<size_t>(c.w) + static_cast<size_t>(x)] =
          p.surface;
    }
  }
  DecorateGround(c, surface);
  // Crossings are drawn after decoration, so ripples and tufts never show on top of a deck or
  // ford.
  for (int r = 0; r < MapRows; ++r) {
    for (int col = 0; col < MapCols; ++col) {
      if (GroundAt(col, r) == Ground::Bridge) {
        DrawBridge(c, col, r);
      } else if (GroundAt(col, r) == Ground::Ford) {
        DrawFord(c, col, r);
      }
    }
  }
  // Props come after the crossings, so trees, hills and peaks can overlap the edges of bridges and
  // fords.
  for (const Prop& p : CollectProps()) {
    if (p.kind == Ground::Forest) {
      DrawTree(c, p.x, p.y, p.seed);
    } else if (p.kind == Ground::Hill) {
      DrawHill(c, p.x, p.y, p.seed);
    } else {
      DrawMountain(c, p.x, p.y, p.seed, p.tall);
    }
  }
  // A faint grid so squares can be counted without hiding the ground.
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      // Blends the first pixel row and column of every square with faint ink.
      if (x % Square == 0 || y % Square == 0) {
        BlendPixel(c, x, y, WithAlpha(pal::Ink, 34));
      }
    }
  }
  return c;
}
