// SPDX-License-Identifier: GPL-3.0-or-later
// Controls of the recording kit: a scripted keyboard and mouse in, a log of every
// kit call out. Only tools, tests and benchmarks include this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Forgets images, keys, log and settings, as a fresh process would have.
void RecordReset();
// The mouse during a run of frames: the buttons held (KitPointerLeft,
// KitPointerRight) and, if placed, where the pointer goes at the run's start.
// It stays there until placed again; before that it is off the screen, at
// (-1, -1). A position off the 640 x 480 screen is off the picture, as a
// black bar is.
struct RecordPointerRun {
  bool placed = false;
  int x = 0;
  int y = 0;
  std::uint8_t buttons = 0;
};

// COUNT frames during which the given scan codes are held. The window
// counts as closed once the queued frames are used up.
void RecordQueueKeys(long long frames, const std::vector<int>& scanCodes,
                     const RecordPointerRun& pointer = {});
// False once every queued frame has been read.
bool RecordKeysQueued();
// Returns and clears the calls logged so far, one line each.
std::vector<std::string> RecordTakeLog();
// Logging costs time on long runs; off, calls are still carried out.
void RecordSetLogging(bool on);
// Name of a scan code in logs and key scripts ("Z", "Up", ...), or hex.
std::string RecordKeyName(int scanCode);
// Image handles still alive.
int RecordLiveImages();
// Sound handles still alive.
int RecordLiveSounds();
