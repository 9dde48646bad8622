// SPDX-License-Identifier: GPL-3.0-or-later
// Where each frame's input comes from. A run takes it from one source: the
// kit (the player; on the recording kit, the frames a test or the replay
// runner queued), a recording played back (--watch), or one record held
// frame after frame (a test or a benchmark on the real kit). The frame
// loop asks for a frame's input and knows nothing of where it came from.
#pragma once

#include <istream>

#include "core/frame_input.h"
#include "shell/key_script.h"

enum class InputFrom { Kit, Recording, Held };

struct InputSource {
  InputFrom from = InputFrom::Kit;
  // A recording being played: the run in hand and its frames not yet taken.
  KeyScriptReader reader;
  KeyScriptRun run;
  long long left = 0;
  // Where the recording last put the pointer; it stays until moved.
  int pointerX = -1;
  int pointerY = -1;
  // The record given every frame while held.
  FrameInput held;
};

extern InputSource FrameSource;

// The kit again, as every run starts and ends.
void UseKitInput();
// The runs of script, a recording checked beforehand; a cut last line is
// left out when dropCutLine.
void UseRecordedInput(std::istream& script, bool dropCutLine);
// The same record every frame until another is held or the source changes.
void UseHeldInput(const FrameInput& input);

// The next frame's input from the source in use. A recording that has run
// out gives no keys and leaves the pointer where it was.
void TakeFrameInput(FrameInput& input);
// A recording still has a frame to give; the other sources always do.
bool FrameInputLeft();
