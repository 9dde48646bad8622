// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's trace and frame log as files, when the environment asks for
// them: KELVARAN_KIT_TRACE names the file every kit call is written to, a
// line each as the recording kit logs it; KELVARAN_FRAME_LOG the file that
// gets each frame's end on the wall clock (nanoseconds) and a 1 if it was
// presented, once the game is over. Scripts read both.
#pragma once

#include <string_view>

// Before the first kit call.
void StartKitFiles();
// Trace lines the kit made, written as they come.
void WriteKitTrace(std::string_view lines);
// Once the kit has ended and its last news is taken: the frame log
// written, the trace closed.
void EndKitFiles();
