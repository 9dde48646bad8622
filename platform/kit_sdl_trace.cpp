// SPDX-License-Identifier: GPL-3.0-or-later
// The trace of the SDL2 kit's calls. Asked for by the program, every kit
// call makes the line the recording kit logs for it, so a game played in
// the window can be compared call for call with its replay. Unasked, each
// call costs one test of a flag.
#include "platform/kit_sdl_trace.h"

#include "platform/kit_host.h"
#include "platform/kit_trace.h"

namespace {

struct KitSdlTraceState {
  bool on = false;
  KitTraceImages images;
  KitTraceSounds sounds;
};

KitSdlTraceState trace;

}  // namespace

void KitTraceCalls(bool on) { trace.on = on; }

bool KitSdlTracing() { return trace.on; }

KitTraceImages& KitSdlTracedImages() { return trace.images; }

KitTraceSounds& KitSdlTracedSounds() { return trace.sounds; }
