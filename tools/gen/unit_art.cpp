// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/unit_art.h"

#include <algorithm>
#include <cmath>

#include "core/data_files.h"
#include "tools/gen/palette.h"
#include "tools/gen/shading.h"

namespace {

// Every mask and painted part is a full 32×32 canvas, so parts combine pixel by pixel at the same
// coordinates with no offsets.
constexpr int Cell = 32;

// There are only three facings; MakeSheet makes the right-facing row by mirroring Left.
enum class Facing { Down, Left, Up };
enum class Build { Fighter, Knight, Caster, Archmage };
enum class Gear { Headband, Bandana, Helmet, Hat, Hood, CrownedHood };

// The three tones that PaintBevel and PaintDome choose between for each pixel.
struct Ramp {
  Rgba dark, main, light;
};

constexpr Ramp BlueCloth{pal::BlueDark, pal::Blue, pal::BlueLight};
constexpr Ramp RedCloth{pal::RedDark, pal::Red, pal::RedLight};
// The deep ramps are one step darker than the matching cloth ramps; they serve as trim, sashes and
// mantles.
constexpr Ramp BlueDeepCloth{pal::BlueDeep, pal::BlueDark, pal::Blue};
constexpr Ramp RedDeepCloth{pal::RedDeep, pal::RedDark, pal::Red};
constexpr Ramp SkinRamp{pal::SkinDark, pal::Skin, pal::SkinLight};
constexpr Ramp Metal{pal::Grey, pal::Silver, pal::Pale};
constexpr Ramp DarkMetal{pal::Slate, pal::Grey, pal::Silver};
constexpr Ramp GoldRamp{pal::GoldDark, pal::Gold, pal::GoldLight};
constexpr Ramp Leather{pal::EarthDeep, pal::EarthDark, pal::Earth};
constexpr Ramp Trousers{pal::Night, pal::Slate, pal::Grey};
constexpr Ramp Wood{pal::EarthDark, pal::Earth, pal::Sand};
constexpr Ramp BrownHair{pal::EarthDeep, pal::EarthDark, pal::Earth};
constexpr Ramp BlondHair{pal::GoldDark, pal::Gold, pal::GoldLight};
constexpr Ramp BlackHair{pal::Ink, pal::Night, pal::Slate};
constexpr Ramp GreyHair{pal::Grey, pal::Silver, pal::Pale};
constexpr Ramp BlueOrb{pal::BlueLight, pal::Cyan, pal::White};
constexpr Ramp RedOrb{pal::Red, pal::RedLight, pal::GoldPale};
constexpr Ramp VioletOrb{pal::Magic, pal::MagicLight, pal::MagicPale};

// files gives the names of the map sheet and the panel sheet. cloth colours the tunic, robe and
// headgear, deep colours the trim, and rim is the glow AddRim adds on panel sheets.
struct UnitLook {
  UnitSheetFiles files;
  Build build;
  Gear gear;
  Ramp cloth;
  Ramp deep;
  Ramp hair;
  Ramp orb;
  Rgba rim;
};

// Blue for the player and red for the enemy, so sides read at a glance; gold marks the reinforced.
constexpr UnitLook Units[] = {
    {SwordsmanSheets, Build::Fighter, Gear::Headband, BlueCloth, BlueDeepCloth, BrownHair, BlueOrb,
     pal::BluePale},
    {MageSheets, Build::Caster, Gear::Hat, BlueCloth, BlueDeepCloth, BlondHair, BlueOrb,
     pal::BluePale},
    {MercenarySheets, Build::Fighter, Gear::Bandana, RedCloth, RedDeepCloth, BlackHair, RedOrb,
     pal::RedPale},
    {SorcererSheets, Build::Caster, Gear::Hood, RedCloth, RedDeepCloth, GreyHair, VioletOrb,
     pal::RedPale},
    {VeteranMercenarySheets, Build::Knight, Gear::Helmet, RedCloth, RedDeepCloth, BlackHair, RedOrb,
     pal::RedPale},
    {VeteranSorcererSheets, Build::Archmage, Gear::CrownedHood, RedCloth, RedDeepCloth, GreyHair,
     RedOrb, pal::RedPale},
};

bool IsCaster(Build b) { return b == Build::Caster || b == Build::Archmage; }

// Half-transparent pixels count as outside, so a mask pixel is on only when its alpha is above
// 127.
bool On(const Canvas& mask, int x, int y) { return GetPixel(mask, x, y).a > 127; }

Canvas NewMask() { return MakeCanvas(Cell, Cell); }

// Cloth and metal catch light on their upper-left edge and fall into shade on the lower right.
Canvas PaintBevel(const Canvas& mask, const Ramp& r) {
  Canvas out = NewMask();
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (!On(mask, x, y)) {
        continue;
      }
      const bool wide = On(mask, x - 2, y);
      const bool dark = !On(mask, x + 1, y) || !On(mask, x, y + 1) || (wide && !On(mask, x + 2, y));
      const bool light = !On(mask, x - 1, y) || !On(mask, x, y - 1);
      SetPixel(out, x, y, dark ? r.dark : (light ? r.light : r.main));
    }
  }
  return out;
}

// Round things (heads, helmets, orbs) shade as a dome fitted to their bounding box.
Canvas PaintDome(const Canvas& mask, const Ramp& r) {
  int x0 = Cell, y0 = Cell, x1 = -1, y1 = -1;
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (On(mask, x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  Canvas out = NewMask();
  // Adding 1 turns the inclusive far edge into a pixel boundary, so for a box from 12 to 14 the
  // centre is 13.5 and the radius 1.5.
  const float cx = static_cast<float>(x0 + x1 + 1) * 0.5f;
  const float cy = static_cast<float>(y0 + y1 + 1) * 0.5f;
  const float rx = std::max(1.0f, static_cast<float>(x1 - x0 + 1) * 0.5f);
  const float ry = std::max(1.0f, static_cast<float>(y1 - y0 + 1) * 0.5f);
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (!On(mask, x, y)) {
        continue;
      }
      const float nx = std::clamp((static_cast<float>(x) + 0.5f - cx) / rx, -1.0f, 1.0f);
      const float ny = std::clamp((static_cast<float>(y) + 0.5f - cy) / ry, -1.0f, 1.0f);
      // Scaling by 0.9 keeps even the box corners short of the dome's very edge.
      const float light = DomeLight(nx * 0.9f, ny * 0.9f);
      SetPixel(out, x, y, light < 0.36f ? r.dark : (light > 0.8f ? r.light : r.main));
    }
  }
  return out;
}

// Each part gets its own ink ring, so parts in front stay separated from those behind.
void Stamp(Canvas& cell, Canvas part) {
  OutlineShapes(part, pal::Ink);
  Blit(cell, part, 0, 0);
}

// Both corners are inclusive: Rect(m, 12, 22, 14, 26) fills 3 × 5 pixels.
void Rect(Canvas& m, int x0, int y0, int x1, int y1) {
  FillRect(m, x0, y0, x1 - x0 + 1, y1 - y0 + 1, pal::White);
}

void Ellipse(Canvas& m, float cx, float cy, float rx, float ry) {
  FillEllipse(m, cx, cy, rx, ry, pal::White);
}

void Polygon(Canvas& m, std::initializer_list<Point> pts) {
  FillPolygon(m, pts.begin(), static_cast<int>(pts.size()), pal::White);
}

Canvas Intersect(const Canvas& m, const Canvas& keep) {
  Canvas out = NewMask();
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (On(m, x, y) && On(keep, x, y)) {
        SetPixel(out, x, y, pal::White);
      }
    }
  }
  return out;
}

void Erase(Canvas& m, const Canvas& hole) {
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (On(hole, x, y)) {
        SetPixel(m, x, y, pal::Clear);
      }
    }
  }
}

struct Pose {
  Facing facing;
  // The step shifts feet and legs by two pixels per unit in side views and lifts one foot a row in
  // front and back views.
  int step;  // -1 left foot forward, 0 standing, +1 right foot forward
};

// ---- legs and feet ----

void DrawLegs(Canvas& cell, const UnitLook& u, Pose p) {
  const bool knight = u.build == Build::Knight;
  const Ramp trousers = knight ? Metal : Trousers;
  const Ramp boots = knight ? DarkMetal : Leather;
  if (IsCaster(u.build)) {
    // Under a robe only the shoes peek out; the foot in front sits one pixel lower.
    if (p.facing == Facing::Left) {
      Canvas far = NewMask();
      Canvas near = NewMask();
      // The far foot moves against the step and the near foot with it. With step = 1 the far shoe
      // spans x 12 to 14 and the near shoe spans 14 to 17, one row lower.
      Rect(far, 14 - p.step * 2, 26, 16 - p.step * 2, 27);
      Rect(near, 12 + p.step * 2, 26, 15 + p.step * 2, 28);
      Stamp(cell, PaintBevel(far, Trousers));
      Stamp(cell, PaintBevel(near, Leather));
      return;
    }
    for (int side = 0; side < 2; ++side) {
      const int x0 = side == 0 ? 11 : 18;
      const bool forward = (side == 0 && p.step < 0) || (side == 1 && p.step > 0);
      const bool back = (side == 0 && p.step > 0) || (side == 1 && p.step < 0);
      Canvas foot = NewMask();
      Rect(foot, x0, 25, x0 + 2, back ? 26 : (forward ? 28 : 27));
      Stamp(cell, PaintBevel(foot, Leather));
    }
    return;
  }
  if (p.facing == Facing::Left) {
    for (int layer = 0; layer < 2; ++layer) {
      // Layer 0 is the far leg, shifted against the step and shaded from Ink. Layer 1, the near
      // leg, is stamped after it and overlaps it.
      const int shift = (layer == 0 ? -p.step : p.step) * 2;
      Canvas leg = NewMask();
      Rect(leg, 14 + shift, 23, 16 + shift, 26);
      Canvas boot = NewMask();
      Rect(boot, 13 + shift, 26, 16 + shift, 28);
      const Ramp legRamp = layer == 0 ? Ramp{pal::Ink, trousers.dark, trousers.main} : trousers;
      Stamp(cell, PaintBevel(leg, legRamp));
      Stamp(cell, PaintBevel(boot, boots));
    }
    return;
  }
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 12 : 17;
    // The foot behind the stride is lifted one row, ending at 27 instead of 28.
    const bool lifted = (side == 0 && p.step > 0) || (side == 1 && p.step < 0);
    const int bottom = lifted ? 27 : 28;
    Canvas leg = NewMask();
    Rect(leg, x0, 22, x0 + 2, bottom - 2);
    Canvas boot = NewMask();
    // Each boot is one pixel wider on the outer side than its leg.
    Rect(boot, x0 - (side == 0 ? 1 : 0), bottom - 2, x0 + 2 + (side == 1 ? 1 : 0), bottom);
    Stamp(cell, PaintBevel(leg, trousers));
    Stamp(cell, PaintBevel(boot, boots));
  }
}

// ---- torso ----

void DrawTorso(Canvas& cell, const UnitLook& u, Pose p) {
  const bool side = p.facing == Facing::Left;
  Canvas body = NewMask();
  if (IsCaster(u.build)) {
    if (side) {
      Polygon(body, {{12, 15}, {20, 15}, {22, 27}, {10, 27}});
    } else {
      Polygon(body, {{11, 15}, {21, 15}, {23, 27}, {9, 27}});
    }
    Canvas robe = PaintBevel(body, u.cloth);
    // The plain caster's trim ramp is cloth.light for both dark and main, so its darkest trim is
    // still light cloth.
    const Ramp trim =
        u.build == Build::Archmage ? GoldRamp : Ramp{u.cloth.light, u.cloth.light, pal::White};
    // Trim on hem, sash and seam breaks up the robe's large flat area.
    for (int x = 0; x < Cell; ++x) {
      if (On(body, x, 26)) {
        // The last hem pixel of each run takes trim.dark, which shades the robe's right edge.
        SetPixel(robe, x, 26, On(body, x + 1, 26) ? trim.main : trim.dark);
      }
      if (u.build == Build::Archmage && On(body, x, 25)) {
        SetPixel(robe, x, 25, trim.dark);
      }
      if (On(body, x, 20)) {
        SetPixel(robe, x, 20, u.build == Build::Archmage ? GoldRamp.main : u.deep.main);
      }
    }
    if (p.facing == Facing::Down) {
      for (int y = 17; y < 26; ++y) {
        SetPixel(robe, 15, y, trim.light);
        SetPixel(robe, 16, y, trim.main);
      }
    }
    if (side) {
      for (int y = 17; y < 26; ++y) {
        // The side seam slants one pixel every five rows: x = 12 for rows 17 to 21 and 13 for rows
        // 22 to 25.
        SetPixel(robe, 12 + (y - 17) / 5, y, trim.main);
      }
    }
    Stamp(cell, robe);
    if (u.build == Build::Archmage) {
      // A short mantle over the shoulders adds weight to the reinforced sorcerer.
      Canvas mantle = NewMask();
      if (side) {
        Polygon(mantle, {{13, 14}, {21, 14}, {23, 21}, {15, 20}});
      } else {
        Ellipse(mantle, 16.0f, 16.0f, 8.5f, 4.0f);
      }
      Canvas paint = PaintBevel(mantle, u.deep);
      // Each column is scanned up from the bottom, and the first mantle pixel found turns gold,
      // which edges the mantle's lower rim. DrawPauldron uses the same scan.
      for (int x = 0; x < Cell; ++x) {
        for (int y = Cell - 1; y >= 0; --y) {
          if (On(mantle, x, y)) {
            SetPixel(paint, x, y, GoldRamp.main);
            break;
          }
        }
      }
      if (p.facing == Facing::Down) {
        FillRect(paint, 15, 18, 2, 2, pal::GoldLight);
      }
      Stamp(cell, paint);
    }
    return;
  }
  if (side) {
    Polygon(body, {{12, 15}, {20, 15}, {21, 24}, {11, 24}});
  } else {
    Polygon(body, {{11, 15}, {21, 15}, {22, 24}, {10, 24}});
  }
  if (u.build == Build::Knight) {
    Canvas plate = PaintBevel(body, Metal);
    // The tabard carries the side's colour, since plate alone would hide which army he serves.
    const int x0 = 13;
    // The tabard spans columns 13 to 18 in front and 13 to 17 from the side, rows 16 to 23, with
    // gold side edges.
    const int x1 = side ? 17 : 18;
    for (int y = 16; y < 24; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const bool edge = x == x0 || x == x1;
        SetPixel(plate, x, y, edge ? GoldRamp.main : (x == x0 + 1 ? u.cloth.light : u.cloth.main));
      }
    }
    for (int x = 0; x < Cell; ++x) {
      if (On(body, x, 21)) {
        // The belt at row 21 is bright across the tabard and dark gold across the plate.
        SetPixel(plate, x, 21, x >= x0 && x <= x1 ? GoldRamp.light : GoldRamp.dark);
      }
    }
    Stamp(cell, plate);
    return;
  }
  Canvas tunic = PaintBevel(body, u.cloth);
  // Row 20 is a leather belt and row 23 a darker hem.
  for (int x = 0; x < Cell; ++x) {
    if (On(body, x, 20)) {
      SetPixel(tunic, x, 20, Leather.main);
    }
    if (On(body, x, 23)) {
      SetPixel(tunic, x, 23, u.deep.main);
    }
  }
  if (p.facing == Facing::Down) {
    FillRect(tunic, 15, 20, 2, 1, pal::GoldLight);
    // A few skin pixels at the collar show the neck in the front view.
    SetPixel(tunic, 15, 15, pal::Skin);
    SetPixel(tunic, 16, 15, pal::SkinDark);
    SetPixel(tunic, 15, 16, pal::SkinDark);
  } else if (side) {
    SetPixel(tunic, 12, 20, pal::GoldLight);
  }
  Stamp(cell, tunic);
}

// ---- arms ----

Ramp SleeveRamp(const UnitLook& u) { return u.build == Build::Knight ? Metal : u.cloth; }

// wide is passed for casters: a flared 4-pixel sleeve six rows tall with the hand at rows y0+5 and
// y0+6. Otherwise the sleeve is 3 × 4 and the hand sits at y0+4 and y0+5. A knight's hand is a
// dark-metal gauntlet.
void DrawArm(Canvas& cell, const UnitLook& u, int x0, int y0, bool wide) {
  Canvas sleeve = NewMask();
  if (wide) {
    Polygon(sleeve, {{static_cast<float>(x0), static_cast<float>(y0)},
                     {static_cast<float>(x0 + 3), static_cast<float>(y0)},
                     {static_cast<float>(x0 + 3), static_cast<float>(y0 + 5)},
                     {static_cast<float>(x0 - 1), static_cast<float>(y0 + 5)}});
  } else {
    Rect(sleeve, x0, y0, x0 + 2, y0 + 3);
  }
  Stamp(cell, PaintBevel(sleeve, SleeveRamp(u)));
  Canvas hand = NewMask();
  Rect(hand, x0, y0 + (wide ? 5 : 4), x0 + 2, y0 + (wide ? 6 : 5));
  Stamp(cell, PaintDome(hand, u.build == Build::Knight ? DarkMetal : SkinRamp));
}

void DrawPauldron(Canvas& cell, float cx, float cy, float r) {
  Canvas m = NewMask();
  Ellipse(m, cx, cy, r, r * 0.85f);
  Canvas paint = PaintDome(m, Metal);
  for (int x = 0; x < Cell; ++x) {
    for (int y = Cell - 1; y >= 0; --y) {
      if (On(m, x, y)) {
        SetPixel(paint, x, y, GoldRamp.main);
        break;
      }
    }
  }
  Stamp(cell, paint);
}

// ---- head ----

constexpr int Fringe[16] = {4, 4, 1, 0, 1, 2, 1, 0, 0, 1, 2, 1, 0, 1, 4, 4};

// The face is drawn for every gear, but the hair stamp is skipped for gear that covers it.
void DrawHead(Canvas& cell, const UnitLook& u, Pose p) {
  const float cx = p.facing == Facing::Left ? 15.0f : 15.5f;
  Canvas head = NewMask();
  Ellipse(head, cx, 9.6f, 7.0f, 6.2f);
  Canvas face = PaintDome(head, SkinRamp);
  // Faces stay mostly flat and warm; only the lower right edge darkens.
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      // The match is on the red channel only. A shaded pixel whose right and lower neighbours are
      // both inside the head is returned to Skin, so only the right and lower rim stays dark.
      if (On(head, x, y) && GetPixel(face, x, y).r == pal::SkinDark.r && On(head, x + 1, y) &&
          On(head, x, y + 1)) {
        SetPixel(face, x, y, pal::Skin);
      }
    }
  }
  if (p.facing == Facing::Down) {
    FillRect(face, 13, 10, 1, 2, pal::Ink);
    FillRect(face, 18, 10, 1, 2, pal::Ink);
    SetPixel(face, 12, 12, pal::RedPale);
    SetPixel(face, 19, 12, pal::RedPale);
  } else if (p.facing == Facing::Left) {
    FillRect(face, 10, 10, 1, 2, pal::Ink);
    SetPixel(face, 9, 12, pal::RedPale);
    SetPixel(face, 15, 11, pal::SkinDark);
  }
  Stamp(cell, face);

  // A jagged fringe reads as hair at this size; a straight edge would read as a cap.
  Canvas cap = NewMask();
  // In the side view the hair cap sits 0.8 pixels toward the back of the head.
  Ellipse(cap, cx + (p.facing == Facing::Left ? 0.8f : 0.0f), 8.6f, 7.7f, 6.0f);
  Canvas keep = NewMask();
  for (int x = 0; x < Cell; ++x) {
    for (int y = 0; y < Cell; ++y) {
      // Fringe covers columns 8 to 23, and columns outside that take its end values. At x = 11,
      // Fringe is 0, so hair reaches row 6; at x = 8, Fringe is 4 and keeps its full value, so
      // hair reaches row 11 over the temple.
      const int i = std::clamp(x - 8, 0, 15);
      bool hair = y <= 7 + Fringe[i] - (Fringe[i] == 4 ? 0 : 1);
      if (p.facing == Facing::Left) {
        // From the side, the back half of the head (x ≥ 15) is hair down to row 13, and the front
        // takes a shallower fringe of rows 6 to 8.
        hair = (x >= 15 && y <= 13) || y <= 6 + Fringe[std::clamp(x - 5, 0, 15)] % 3;
      } else if (p.facing == Facing::Up) {
        hair = y <= 14;
      }
      if (hair) {
        SetPixel(keep, x, y, pal::White);
      }
    }
  }
  // Helmets and hoods cover the hair, so it is not stamped for them.
  if (u.gear == Gear::Helmet || u.gear == Gear::Hood || u.gear == Gear::CrownedHood) {
    return;
  }
  Stamp(cell, PaintDome(Intersect(cap, keep), u.hair));
}

void DrawHeadgear(Canvas& cell, const UnitLook& u, Pose p) {
  const bool side = p.facing == Facing::Left;
  const float cx = side ? 15.0f : 15.5f;
  switch (u.gear) {
    case Gear::Headband:
    case Gear::Bandana: {
      Canvas band = NewMask();
      Canvas shell = NewMask();
      // The band is cut from the same ellipse as the hair cap, so it follows the hair's outline.
      Ellipse(shell, cx + (side ? 0.8f : 0.0f), 8.6f, 7.7f, 6.0f);
      Canvas rows = NewMask();
      if (u.gear == Gear::Headband) {
        // A headband is rows 5 and 6; a bandana covers rows 0 to 6, the whole crown.
        Rect(rows, 0, 5, Cell - 1, 6);
      } else {
        Rect(rows, 0, 0, Cell - 1, 6);
      }
      band = Intersect(shell, rows);
      // Knot tails show which way the head faces from the side and back.
      if (side) {
        Rect(band, 23, 6, 24, 7);
        Rect(band, 24, 8, 25, 9);
      } else if (p.facing == Facing::Up) {
        Rect(band, 19, 7, 20, 8);
        Rect(band, 20, 9, 21, 10);
      } else if (u.gear == Gear::Bandana) {
        Rect(band, 22, 6, 23, 8);
      }
      Stamp(cell, PaintBevel(band, u.cloth));
      break;
    }
    case Gear::Helmet: {
      Canvas dome = NewMask();
      Ellipse(dome, cx, 8.2f, 8.0f, 6.6f);
      Canvas keep = NewMask();
      // keep shapes the face opening. From behind, the helmet covers down to row 14. From the
      // side, it covers down to row 8 and the back of the head (x ≥ 14) down to row 14. From the
      // front, it covers down to row 8 with cheek guards at x ≤ 9 and x ≥ 22 down to row 13.
      if (p.facing == Facing::Up) {
        Rect(keep, 0, 0, Cell - 1, 14);
      } else if (side) {
        Rect(keep, 0, 0, Cell - 1, 8);
        Rect(keep, 14, 0, Cell - 1, 14);
      } else {
        Rect(keep, 0, 0, Cell - 1, 8);
        Rect(keep, 0, 0, 9, 13);
        Rect(keep, 22, 0, Cell - 1, 13);
      }
      const Canvas shape = Intersect(dome, keep);
      Canvas paint = PaintDome(shape, Metal);
      for (int x = 0; x < Cell; ++x) {
        // Rows 7 and 8 become a two-tone gold band around the helmet.
        if (On(shape, x, 8)) {
          SetPixel(paint, x, 8, GoldRamp.main);
        }
        if (On(shape, x, 7)) {
          SetPixel(paint, x, 7, GoldRamp.light);
        }
      }
      // The plume keeps the side's colour visible above a plain steel helmet.
      Canvas plume = NewMask();
      if (side) {
        Polygon(plume, {{14, 2}, {18, 0}, {24, 3}, {23, 6}, {17, 4}});
      } else {
        Rect(plume, 14, 0, 17, 3);
      }
      Stamp(cell, paint);
      Stamp(cell, PaintBevel(plume, u.cloth));
      break;
    }
    case Gear::Hat: {
      Canvas brim = NewMask();
      Ellipse(brim, cx, 6.8f, 10.0f, 2.4f);
      Canvas cone = NewMask();
      // The cone's tip leans right, to x 20 in front and 23 in the side view; the brim is stamped
      // first so the cone overlaps it.
      const float tipX = side ? 23.0f : 20.0f;
      Polygon(cone, {{cx - 5.5f, 6.5f},
                     {cx + 5.5f, 6.5f},
                     {tipX + 1.0f, 1.0f},
                     {tipX, -0.2f},
                     {cx - 1.0f, 1.0f}});
      Canvas brimPaint = PaintBevel(brim, u.cloth);
      Canvas conePaint = PaintBevel(cone, u.cloth);
      for (int x = 0; x < Cell; ++x) {
        for (int y : {4, 5}) {
          if (On(cone, x, y)) {
            SetPixel(conePaint, x, y, y == 4 ? pal::GoldLight : pal::Gold);
          }
        }
      }
      Stamp(cell, brimPaint);
      Stamp(cell, conePaint);
      break;
    }
    case Gear::Hood:
    case Gear::CrownedHood: {
      Canvas hood = NewMask();
      // The hood is built from a dome, a peak and a collar block; the opening then erases the face
      // from it. Only the front and side views cut an opening.
      Ellipse(hood, cx + (side ? 1.0f : 0.0f), 9.2f, 8.3f, 7.6f);
      Polygon(hood, {{cx - 3.0f, 3.0f}, {cx + 3.0f, 3.0f}, {cx + (side ? 5.0f : 1.0f), -0.3f}});
      Rect(hood, side ? 13 : 9, 12, side ? 23 : 22, 16);
      Canvas opening = NewMask();
      if (p.facing == Facing::Down) {
        Ellipse(opening, 15.5f, 11.2f, 5.0f, 4.4f);
      } else if (side) {
        Ellipse(opening, 11.0f, 11.2f, 3.6f, 4.4f);
      }
      Erase(hood, opening);
      Canvas paint = PaintBevel(hood, u.cloth);
      // A lit rim and a shadowed brow keep the face readable inside the hood.
      for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
          if (On(opening, x, y) && !On(opening, x, y - 1)) {
            // The opening's top row is shaded straight onto the cell, over the face drawn earlier,
            // which gives the brow shadow.
            SetPixel(cell, x, y, pal::SkinDark);
          }
          if (On(hood, x, y) &&
              (On(opening, x, y + 1) || On(opening, x + 1, y) || On(opening, x - 1, y))) {
            // Hood pixels touching the opening take the rim colour, gold on the crowned hood.
            SetPixel(paint, x, y, u.gear == Gear::CrownedHood ? pal::Gold : u.cloth.light);
          }
        }
      }
      Stamp(cell, paint);
      if (u.gear == Gear::CrownedHood && p.facing != Facing::Up) {
        // The circlet sets the reinforced sorcerer apart from the plain one at a glance.
        const int gx = side ? 9 : 15;
        FillRect(cell, gx - 1, 6, 4, 1, pal::Gold);
        FillRect(cell, gx, 5, 2, 2, pal::GoldLight);
        SetPixel(cell, gx, 5, pal::RedPale);
        SetPixel(cell, gx + 1, 6, pal::Red);
        SetPixel(cell, gx, 4, pal::Ink);
        SetPixel(cell, gx + 1, 4, pal::Ink);
      }
      break;
    }
  }
}

// ---- weapons ----

struct Grip {
  // The weapon's direction need not be unit length, but it must not be zero, since DrawSword
  // divides by its length.
  float hx, hy;  // hand
  float dx, dy;  // direction the weapon points
};

void DrawSword(Canvas& cell, const UnitLook& u, Grip g) {
  const float len = std::sqrt(g.dx * g.dx + g.dy * g.dy);
  const float dx = g.dx / len;
  const float dy = g.dy / len;
  const bool heavy = u.build == Build::Knight;
  const float reach = heavy ? 14.0f : 12.5f;
  Canvas blade = NewMask();
  DrawThickLine(blade, g.hx + dx * 2.0f, g.hy + dy * 2.0f, g.hx + dx * reach, g.hy + dy * reach,
                heavy ? 2.6f : 2.0f, pal::White);
  Canvas bladePaint = PaintBevel(blade, Metal);
  Canvas hilt = NewMask();
  DrawThickLine(hilt, g.hx - dx * 2.5f, g.hy - dy * 2.5f, g.hx + dx * 1.0f, g.hy + dy * 1.0f, 1.6f,
                pal::White);
  Canvas guard = NewMask();
  DrawThickLine(guard, g.hx + dx * 1.6f - dy * 3.0f, g.hy + dy * 1.6f + dx * 3.0f,
                g.hx + dx * 1.6f + dy * 3.0f, g.hy + dy * 1.6f - dx * 3.0f, 1.6f, pal::White);
  Stamp(cell, bladePaint);
  Stamp(cell, PaintBevel(hilt, Leather));
  Stamp(cell, PaintBevel(guard, heavy ? GoldRamp : DarkMetal));
}

// The 2-pixel pole always ends at row 28, whatever top is. The orb is centred one pixel right of
// x, 1.6 rows above the pole's top.
void DrawStaff(Canvas& cell, const UnitLook& u, float x, float top) {
  Canvas pole = NewMask();
  Rect(pole, static_cast<int>(x), static_cast<int>(top), static_cast<int>(x) + 1, 28);
  Stamp(cell, PaintBevel(pole, Wood));
  const bool heavy = u.build == Build::Archmage;
  if (heavy) {
    // Gold prongs cradle the reinforced sorcerer's gem.
    Canvas prongs = NewMask();
    // The prongs are two 3-pixel uprights at x−2 and x+3 joined by a crossbar at row top+1.
    Rect(prongs, static_cast<int>(x) - 2, static_cast<int>(top) - 1, static_cast<int>(x) - 2,
         static_cast<int>(top) + 1);
    Rect(prongs, static_cast<int>(x) + 3, static_cast<int>(top) - 1, static_cast<int>(x) + 3,
         static_cast<int>(top) + 1);
    Rect(prongs, static_cast<int>(x) - 2, static_cast<int>(top) + 1, static_cast<int>(x) + 3,
         static_cast<int>(top) + 1);
    Stamp(cell, PaintBevel(prongs, GoldRamp));
  }
  Canvas orb = NewMask();
  const float r = heavy ? 2.8f : 2.4f;
  Ellipse(orb, x + 1.0f, top - 1.6f, r, r);
  Canvas glow = PaintDome(orb, u.orb);
  Stamp(cell, glow);
}

void DrawShield(Canvas& cell, const UnitLook& u, float x, bool back) {
  Canvas m = NewMask();
  Polygon(m, {{x, 15}, {x + 8, 15}, {x + 8, 21}, {x + 4, 26}, {x, 21}});
  Canvas paint = PaintBevel(m, back ? Wood : u.cloth);
  if (!back) {
    for (int y = 0; y < Cell; ++y) {
      for (int xx = 0; xx < Cell; ++xx) {
        // Rim pixels are mask pixels missing any of their four neighbours.
        const bool rim = On(m, xx, y) && (!On(m, xx - 1, y) || !On(m, xx + 1, y) ||
                                          !On(m, xx, y - 1) || !On(m, xx, y + 1));
        if (rim) {
          SetPixel(paint, xx, y, GoldRamp.main);
        }
      }
    }
    const int cx = static_cast<int>(x) + 3;
    FillRect(paint, cx, 17, 2, 6, pal::GoldLight);
    FillRect(paint, cx - 2, 18, 6, 2, pal::GoldLight);
  } else {
    // The back of a shield shows wood with a grey strap across row 18.
    FillRect(paint, static_cast<int>(x) + 1, 18, 7, 1, pal::Grey);
  }
  Stamp(cell, paint);
}

// ---- one figure ----

Canvas DrawFigure(const UnitLook& u, Pose p) {
  Canvas cell = NewMask();
  FillEllipse(cell, 16.0f, 28.6f, 8.0f, 2.2f, WithAlpha(pal::Ink, 80));
  const bool caster = IsCaster(u.build);
  const bool knight = u.build == Build::Knight;
  switch (p.facing) {
    case Facing::Down:
      DrawLegs(cell, u, p);
      DrawTorso(cell, u, p);
      DrawArm(cell, u, 8, 16, caster);
      DrawArm(cell, u, 21, 16, caster);
      if (knight) {
        DrawPauldron(cell, 9.5f, 16.0f, 3.2f);
        DrawPauldron(cell, 22.5f, 16.0f, 3.2f);
      }
      DrawHead(cell, u, p);
      DrawHeadgear(cell, u, p);
      if (caster) {
        DrawStaff(cell, u, 24.0f, 7.0f);
        Canvas hand = NewMask();
        Rect(hand, 23, 20, 25, 21);
        Stamp(cell, PaintDome(hand, SkinRamp));
      } else {
        DrawSword(cell, u, {9.0f, 21.5f, -0.42f, -1.0f});
        if (knight) {
          DrawShield(cell, u, 19.0f, false);
        }
      }
      break;
    case Facing::Left:
      if (knight) {
        DrawSword(cell, u, {11.0f, 20.0f, -1.0f, -0.8f});
      }
      DrawLegs(cell, u, p);
      DrawTorso(cell, u, p);
      if (knight) {
        DrawPauldron(cell, 16.5f, 16.0f, 3.4f);
      }
      DrawHead(cell, u, p);
      DrawHeadgear(cell, u, p);
      if (caster) {
        DrawStaff(cell, u, 8.0f, 7.0f);
        // The side arm swings opposite to the step: x = 15 − step.
        DrawArm(cell, u, 15 - p.step, 16, true);
        Canvas hand = NewMask();
        Rect(hand, 8, 19, 10, 20);
        Stamp(cell, PaintDome(hand, SkinRamp));
      } else if (knight) {
        DrawShield(cell, u, 12.0f, false);
      } else {
        DrawSword(cell, u, {11.5f, 20.0f, -1.0f, -0.8f});
        DrawArm(cell, u, 15 - p.step, 16, false);
      }
      break;
    case Facing::Up:
      if (caster) {
        DrawStaff(cell, u, 6.0f, 7.0f);
      } else {
        DrawSword(cell, u, {22.5f, 21.5f, 0.42f, -1.0f});
      }
      DrawLegs(cell, u, p);
      DrawTorso(cell, u, p);
      DrawArm(cell, u, 8, 16, caster);
      DrawArm(cell, u, 21, 16, caster);
      if (knight) {
        DrawPauldron(cell, 9.5f, 16.0f, 3.2f);
        DrawPauldron(cell, 22.5f, 16.0f, 3.2f);
        DrawShield(cell, u, 4.0f, true);
      }
      DrawHead(cell, u, p);
      DrawHeadgear(cell, u, p);
      break;
  }
  return cell;
}

// A soft rim of the side's light colour lifts the figure off the dark status panel.
Canvas AddRim(const Canvas& cell, Rgba rim) {
  Canvas out = cell;
  Canvas shape = NewMask();
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      const Rgba px = GetPixel(cell, x, y);
      // The ground shadow is left out so the rim hugs the figure itself.
      if (px.a == 255) {
        SetPixel(shape, x, y, pal::White);
      }
    }
  }
  Canvas ring = shape;
  OutlineShapes(ring, rim);
  for (int y = 0; y < Cell; ++y) {
    for (int x = 0; x < Cell; ++x) {
      if (!On(shape, x, y) && GetPixel(ring, x, y).a != 0) {
        SetPixel(out, x, y, WithAlpha(rim, 200));
      }
    }
  }
  return out;
}

// The sheet is 96 × 128. Rows are down, left, right (the mirrored left) and up, and columns are
// steps −1, 0 and +1. Row 3 reaches Up through the final branch of the facing choice.
Canvas MakeSheet(const UnitLook& u, bool panel) {
  Canvas sheet = MakeCanvas(Cell * 3, Cell * 4);
  static constexpr int Steps[3] = {-1, 0, 1};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 3; ++col) {
      Canvas cell;
      if (row == 2) {
        // Facing right is the left-facing walk seen in a mirror.
        cell = FlipHorizontal(DrawFigure(u, {Facing::Left, Steps[col]}));
      } else {
        const Facing f = row == 0 ? Facing::Down : (row == 1 ? Facing::Left : Facing::Up);
        cell = DrawFigure(u, {f, Steps[col]});
      }
      if (panel) {
        cell = AddRim(cell, u.rim);
      }
      Blit(sheet, cell, col * Cell, row * Cell);
    }
  }
  return sheet;
}

}  // namespace

// Two sheets per look, map then panel, so the six looks give twelve entries in table order.
std::vector<UnitSheet> MakeUnitSheets() {
  std::vector<UnitSheet> sheets;
  for (const UnitLook& u : Units) {
    sheets.push_back({u.files.map, MakeSheet(u, false)});
    sheets.push_back({u.files.panel, MakeSheet(u, true)});
  }
  return sheets;
}

// kindIndex is clamped to the table, so out-of-range values give the first or last look. row and
// col are not clamped, and the whole sheet is rendered to cut one cell from it.
Canvas MakeUnitCell(int kindIndex, int row, int col) {
  const int count = static_cast<int>(sizeof(Units) / sizeof(Units[0]));
  const Canvas sheet = MakeSheet(Units[std::clamp(kindIndex, 0, count - 1)], false);
  return Crop(sheet, col * Cell, row * Cell, Cell, Cell);
}
