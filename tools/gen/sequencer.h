// SPDX-License-Identifier: GPL-3.0-or-later
// The music sequencer: parts of notes, each played by its own voice, at a
// tempo, mixed into one piece. A looped piece joins its end to its start.
#pragma once

#include <string>
#include <vector>

#include "tools/gen/synth.h"

// A sound a part's symbol stands for, as a drum part names its drums.
struct Drum {
  const char* symbol;
  Voice voice;
};

// One voice's line. notes is a list of "NAME:BEATS" separated by spaces:
// a note name ("A4", "C#5", "Bb3"), "r" for a rest, or one of the drums'
// symbols. A note sounds its beats times gate, then decays as its voice
// says; the voice's pitch and sustain are the note's own.
struct Part {
  Voice voice{};
  std::string notes{};
  double gain = 1.0;
  double gate = 0.9;
  std::vector<Drum> drums{};
};

struct Song {
  double beatsPerMinute = 120.0;
  // Every part must last exactly this many beats.
  double beats = 0.0;
  std::vector<Part> parts;
  // A loop's last notes ring on over its start; a piece played once keeps
  // them at its end.
  bool loop = false;
  double peak = 0.5;
};

// The piece, or nothing with problem set (a bad note, a part of the wrong
// length).
Samples RenderSong(const Song& song, std::string& problem);
