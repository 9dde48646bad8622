// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/input_source.h"

InputSource FrameSource;

void UseKitInput() { FrameSource = InputSource{}; }

// The whole source is reset first, so no run, frame count or pointer place is left over from an
// earlier recording; the pointer stays at -1, -1 until a run places it.
void UseRecordedInput(std::istream& script, bool dropCutLine) {
  FrameSource = InputSource{};
  FrameSource.from = InputFrom::Recording;
  FrameSource.reader.in = &script;
  FrameSource.reader.dropCutLine = dropCutLine;
}

void UseHeldInput(const FrameInput& input) {
  FrameSource = InputSource{};
  FrameSource.from = InputFrom::Held;
  FrameSource.held = input;
}

// A new run is read only once the current one is used up. Runs of zero frames are skipped by the
// reader, so a successful read always leaves frames to take.
bool FrameInputLeft() {
  if (FrameSource.from != InputFrom::Recording) return true;
  if (FrameSource.left == 0 && ReadKeyScriptRun(FrameSource.reader, FrameSource.run)) {
    FrameSource.left = FrameSource.run.frames;
  }
  return FrameSource.left > 0;
}

namespace {

void ReadKitInput(FrameInput& input) {
  input = FrameInput{};
  KitReadKeyboard(input.keys.data());
  KitReadPointer(&input.pointer);
}

void TakeRecordedInput(FrameInput& input) {
  input = FrameInput{};
  if (FrameInputLeft()) {
    const KeyScriptRun& run = FrameSource.run;
    // Masking keeps each key code inside the 256-entry key array.
    for (int code : run.keys) input.keys[static_cast<std::size_t>(code & 0xFF)] = 1;
    if (run.pointerPlaced) {
      FrameSource.pointerX = run.pointerX;
      FrameSource.pointerY = run.pointerY;
    }
    // Buttons belong to the run and are set for each frame, while the pointer's place carries over
    // from run to run.
    input.pointer.buttons = run.buttons;
    --FrameSource.left;
  }
  input.pointer.x = FrameSource.pointerX;
  input.pointer.y = FrameSource.pointerY;
  input.pointer.inside = KitPointOnScreen(input.pointer.x, input.pointer.y);
}

}  // namespace

void TakeFrameInput(FrameInput& input) {
  switch (FrameSource.from) {
    case InputFrom::Kit: ReadKitInput(input); break;
    case InputFrom::Recording: TakeRecordedInput(input); break;
    case InputFrom::Held: input = FrameSource.held; break;
  }
}
