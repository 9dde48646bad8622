// SPDX-License-Identifier: GPL-3.0-or-later
// Watching a recording in the window: its keys play the game, and the
// viewer's own keys only end, pause or hurry the showing.
#pragma once

#include <cstdint>
#include <istream>

#include "platform/kit.h"

// The viewer's keys, by PC set-1 code: Escape ends, the space bar pauses
// and resumes, Tab held runs the game four times as fast.
constexpr int WatchQuitKey = KitKeyEscape;
constexpr int WatchPauseKey = 0x39;
constexpr int WatchFastKey = 0x0F;
// Game frames per shown frame while hurrying: the kit paces and presents
// only the last of them.
constexpr int WatchFastFrames = 4;

// Plays the runs of script, a recording checked beforehand, from start-up
// with seed. When the recording ends, or the game it recorded does, the
// last frame stays until the viewer's Escape or the window closes. The
// exit status.
int WatchRecording(unsigned seed, std::istream& script);
