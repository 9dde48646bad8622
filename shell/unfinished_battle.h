// SPDX-License-Identifier: GPL-3.0-or-later
// The battle left unfinished: the newest recording whose battle began
// (it left the title) and never ended, found at start-up and offered to go
// on. A battle is its seed and its input, so its recording is all there is
// to bring back; this reads what it holds and trims it to the frames that
// are played again.
#pragma once

#include <filesystem>
#include <string>

#include "core/texts.h"

// What a recording on disk holds, read through once.
struct RecordingSummary {
  // It begins with the recording's mark.
  bool ours = false;
  std::string version;
  unsigned seed = 0;
  // The last turn noted; 0 when the battle never began.
  int turn = 0;
  // The battle's end was noted: won or lost.
  bool ended = false;
  // Its whole frames.
  long long frames = 0;
  // The last of them that quit the game: played again they would quit
  // again, so the battle goes on from just before them.
  long long quitFrames = 0;
  // Why it cannot be played through; empty when it can.
  std::string problem;
};

// Never fails: a file that cannot be read says so in problem.
RecordingSummary SummariseRecording(const std::filesystem::path& path);

struct UnfinishedBattle {
  bool offered = false;
  std::filesystem::path path;
  unsigned seed = 0;
  int turn = 0;
  // Frames played again before the player goes on.
  long long frames = 0;
};

extern UnfinishedBattle Unfinished;

// Looks at the recordings in folder, newest written first, for the newest
// whose battle began. Offered when it is ours, of this version, readable
// and not ended; otherwise why says why not (empty when there was no such
// recording at all, or its battle ended).
void FindUnfinishedBattle(const std::filesystem::path& folder, const std::string& version,
                          std::string& why);

// Rewrites the recording at path, atomically, to hold only its first
// frames (its header and notes among them kept), so that what is recorded
// next follows them, and to name language, the one the battle goes on in.
// False with problem when it cannot be rewritten.
bool TrimRecording(const std::filesystem::path& path, long long frames, Language language,
                   std::string& problem);
