// SPDX-License-Identifier: GPL-3.0-or-later
// The title picture.
#pragma once

#include <string>

#include "core/texts.h"
#include "tools/gen/canvas.h"

// The 640 x 480 title: the game's name over a dawn battlefield with both
// armies, and the key bar in the language given.
Canvas MakeTitle(Language language);
// Why the key bar cannot be drawn in every language (a character the font
// lacks, a line wider than the picture); empty when it can.
std::string KeyBarProblem();
