// SPDX-License-Identifier: GPL-3.0-or-later
// Key scripts: runs of frames with the keys held during them, read from a
// stream one line at a time so a script of any length costs the same, and
// written a run at a time by the recording of a game.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

struct KeyScriptRun {
  long long frames = 0;
  // Each key once, in the order the line names them.
  std::vector<int> keys;
  // Where the line puts the pointer, if it does; it stays there after.
  bool pointerPlaced = false;
  int pointerX = 0;
  int pointerY = 0;
  // KitPointerLeft and KitPointerRight, held through the run.
  std::uint8_t buttons = 0;
};

// Where a reading of a script stands.
struct KeyScriptReader {
  std::istream* in = nullptr;
  // The line read last, counted from 1.
  long long line = 0;
  // Names the bad line once one is met; reading stops there.
  std::string error;
  // A recording is appended while the game runs, so a last line without
  // its newline was cut short by a crash: it is left out, not refused.
  bool dropCutLine = false;
  // The line left out as cut short; 0 when none was.
  long long cutLine = 0;
};

// The longest run a line may ask for; more is surely a typing slip.
constexpr long long MaxRunFrames = 10'000'000;
// The furthest off the screen a pointer may be put, either way.
constexpr int MaxPointerOffset = 10'000;

// "COUNT KEY..." per line (Z X Up Down Left Right Escape, MouseLeft
// MouseRight, "-" for none), and at most once "Pointer X Y"; "#" starts a
// comment. Fills run with the next run of at least one frame; false at the
// end of the script, or at a bad line, which error then names.
bool ReadKeyScriptRun(KeyScriptReader& reader, KeyScriptRun& run);

// Reads the whole script, holding nothing, and puts the stream back at its
// start. False with error naming the first bad line.
bool CheckKeyScript(std::istream& in, std::string& error);
// The same for a recording, whose last line may have been cut short;
// cutLine names it, or is 0.
bool CheckRecordedKeyScript(std::istream& in, std::string& error, long long& cutLine);

// The line that reads back as run, without its newline: "12 Z Up", "3 -".
std::string FormatKeyScriptRun(const KeyScriptRun& run);
