// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the game loop on the recording kit from a key script and writes a
// trace of every kit call, frame by frame.
#pragma once

#include <istream>
#include <ostream>

#include "shell/key_script.h"

// Queues the script's next run once the recording kit has used up the last
// one, so the kit holds one run at most however long the script. Call it
// before every frame; when the script is used up the window counts as closed.
void TopUpRecordKeys(KeyScriptReader& script);

// The game's exit status. The script is read as the game plays, so check it
// first (CheckKeyScript, or CheckRecordedKeyScript for a recording, whose
// cut last line is no fault): a bad line ends it there. The trace goes to
// trace when it is not null. A recording's cut last line is left out.
int RunReplay(unsigned seed, std::istream& script, std::ostream* trace, bool recording = false);
