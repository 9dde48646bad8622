// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// One parsed word: the text before the first colon, and its length in beats.
struct Note {
  std::string name;
  double beats = 0.0;
};

bool ReadNotes(const std::string& text, std::vector<Note>& notes, std::string& problem) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    std::size_t colon = word.find(':');
    char* end = nullptr;
    // strtod reads after the first colon and must consume the rest of the word, so "A4:1x" fails.
    // !(beats > 0) also rejects zero, negatives and NaN. "C#5:.5" gives name "C#5" and 0.5 beats.
    double beats = colon == std::string::npos ? 0.0 : std::strtod(word.c_str() + colon + 1, &end);
    if (colon == std::string::npos || end == nullptr || *end != '\0' || !(beats > 0.0)) {
      problem = "'" + word + "' is not NAME:BEATS";
      return false;
    }
    notes.push_back({word.substr(0, colon), beats});
  }
  return true;
}

// The voice that sounds a note, or none for a rest; false for a name
// that is neither.
bool NoteVoice(const Part& part, const Note& note, double seconds, Voice& voice, bool& rest) {
  // A rest is checked first, then the drum symbols, then note names. A drum symbol that looks like
  // a note name plays the drum.
  rest = note.name == "r";
  if (rest) return true;
  for (const Drum& drum : part.drums) {
    if (note.name == drum.symbol) {
      voice = drum.voice;
      return true;
    }
  }
  voice = part.voice;
  voice.pitch = NoteHz(note.name.c_str());
  // Sustain is the note's seconds times gate, minus the attack, floored at zero. A 0.5 s note at
  // gate 0.8 with a 0.005 attack holds for 0.395 s.
  voice.sustain = std::max(0.0, seconds * part.gate - voice.attack);
  // NoteHz gives 0 for an unreadable name, so such a name fails here.
  return voice.pitch > 0.0;
}

}  // namespace

Samples RenderSong(const Song& song, std::string& problem) {
  const double secondsPerBeat = 60.0 / song.beatsPerMinute;
  // A loop gets a fixed length, and MixAround wraps long tails onto its start. A one-shot starts
  // empty, and MixAt grows it to the end of the last decay.
  Samples mix(song.loop ? SampleCount(song.beats * secondsPerBeat) : 0, 0.0);
  for (std::size_t p = 0; p < song.parts.size(); ++p) {
    const Part& part = song.parts[p];
    std::vector<Note> notes;
    if (!ReadNotes(part.notes, notes, problem)) return {};
    double beat = 0.0;
    for (const Note& note : notes) {
      Voice voice;
      bool rest = false;
      if (!NoteVoice(part, note, note.beats * secondsPerBeat, voice, rest)) {
        problem = "part " + std::to_string(p + 1) + ": no note or drum '" + note.name + "'";
        return {};
      }
      if (!rest) {
        // The note starts at its beat position, converted to seconds and rounded to a sample; at
        // 120 beats a minute, beat 2 is 1 s.
        std::size_t at = SampleCount(beat * secondsPerBeat);
        Samples sound = RenderVoice(voice);
        if (song.loop) {
          MixAround(mix, sound, at, part.gain);
        } else {
          MixAt(mix, sound, at, part.gain);
        }
      }
      beat += note.beats;
    }
    // The tolerance absorbs rounding in the summed beat lengths. The check runs after the part is
    // mixed, but any failure returns nothing.
    if (std::abs(beat - song.beats) > 1e-9) {
      problem = "part " + std::to_string(p + 1) + " lasts " + std::to_string(beat) +
                " beats, not " + std::to_string(song.beats);
      return {};
    }
  }
  // Scaling happens once, after all parts are mixed, so the parts keep their relative gains.
  Normalise(mix, song.peak);
  return mix;
}
