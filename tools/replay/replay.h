// Runs the game loop on the recording kit from a key script and writes a
// trace of every kit call, frame by frame.
#pragma once

#include <ostream>
#include <vector>

#include "tools/replay/key_script.h"

// The game's exit status. The trace goes to trace when it is not null.
int RunReplay(unsigned seed, const std::vector<KeyScriptRun>& script, std::ostream* trace);
