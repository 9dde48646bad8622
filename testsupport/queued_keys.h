// SPDX-License-Identifier: GPL-3.0-or-later
// A key script's text, queued for the recording kit to hand the game.
#pragma once

#include <sstream>
#include <string>

#include "platform/kit_record.h"
#include "shell/key_script.h"

inline void QueueKeyScript(const std::string& text) {
  std::istringstream in(text);
  KeyScriptReader reader;
  reader.in = &in;
  KeyScriptRun run;
  while (ReadKeyScriptRun(reader, run)) {
    RecordQueueKeys(run.frames, run.keys,
                    RecordPointerRun{run.pointerPlaced, run.pointerX, run.pointerY, run.buttons});
  }
}
