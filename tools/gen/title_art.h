// The title picture.
#pragma once

#include "tools/gen/canvas.h"

// The 640 x 480 title: the game's name over a dawn battlefield with both armies.
Canvas MakeTitle();
