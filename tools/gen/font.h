// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's own pixel font, for the words painted into pictures.
#pragma once

#include <string>
#include <string_view>

#include "tools/gen/canvas.h"

// A small hand-made pixel font: capitals are 7 rows tall, descenders add 2
// more; kana are 8 rows tall.
constexpr int GlyphRows = 9;
constexpr int CapRows = 7;

int TextWidth(std::string_view text, int scale);
// The characters of text the font has no glyph for, in order; empty when it
// can draw all of it.
std::string MissingGlyphs(std::string_view text);
// White glyph pixels on a transparent canvas GlyphRows * scale tall.
Canvas TextMask(std::string_view text, int scale);
void DrawText(Canvas& c, int x, int y, std::string_view text, int scale, Rgba color);

struct TextStyle {
  int scale = 1;
  Rgba top{};
  Rgba bottom{};
  Rgba outline{};
  int outlineWidth = 1;
  Rgba shadow{};
  int shadowOffset = 0;
};

// Banner lettering: a vertical two-tone fill, an ink outline and a drop shadow.
void DrawStyledText(Canvas& c, int x, int y, std::string_view text, const TextStyle& style);
