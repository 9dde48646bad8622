// SPDX-License-Identifier: GPL-3.0-or-later
// The game's music and its two endings' jingles, written out as scores for
// the sequencer.
#pragma once

#include <string>

#include "tools/gen/synth.h"

// Nothing, with problem set, when a score does not add up.
// The title's theme and the battle's music, each a loop.
Samples MakeTitleTheme(std::string& problem);
Samples MakeBattleLoop(std::string& problem);
// Played once when the battle is won or lost, within the ending's 50 frames.
Samples MakeVictoryJingle(std::string& problem);
Samples MakeDefeatJingle(std::string& problem);
