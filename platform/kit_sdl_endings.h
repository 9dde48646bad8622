// SPDX-License-Identifier: GPL-3.0-or-later
// Ends from outside the window (kit_sdl_endings.cpp), met as a close at the
// next pump: a signal to end (SIGINT, SIGTERM, SIGHUP), watched for from
// when SDL starts, and the X display lost or the window destroyed by
// another program (kit_sdl_x11.h), watched for once the window is open.
// The lost display is noted once (KitNoteKind::DisplayLost); KitEnd stops
// watching all of them.
#pragma once

void KitSdlWatchForSignals();
bool KitSdlEndedFromOutside();
void KitSdlStopWatching();
