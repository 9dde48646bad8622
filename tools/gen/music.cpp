// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/music.h"

#include <initializer_list>

#include "tools/gen/sequencer.h"

namespace {

// A part's voice; each note gives it its pitch and how long it is held.
Voice Instrument(Wave wave, double duty, double attack, double decay, double cutoff) {
  // Pitch and sustain start at zero because the sequencer gives each note its own pitch and
  // sustain. A drum voice made here must set its pitch itself, as the kick, snare and hat below
  // do. Square duty only matters for Wave::Square.
  Voice voice = Tone(wave, 0.0, attack, 0.0, decay);
  voice.duty = duty;
  voice.cutoff = cutoff;
  return voice;
}

// A bar of driving eighths on a chord's root and its octave.
std::string BassBar(const std::string& root, const std::string& octave) {
  // Each note is half a beat, and the pattern r r o r r o r o has eight of them, so every bar is
  // exactly four beats. BassBar("D2", "D3") begins "D2:.5 D2:.5 D3:.5".
  const std::string r = root + ":.5 ";
  const std::string o = octave + ":.5 ";
  return r + r + o + r + r + o + r + o;
}

// Each bar is followed by a space, which ReadNotes skips as whitespace. Bar lengths are not
// checked here; RenderSong rejects a part whose beats do not add up to song.beats.
std::string Bars(std::initializer_list<std::string> bars) {
  std::string score;
  for (const std::string& bar : bars) score += bar + " ";
  return score;
}

}  // namespace

// A minor, calm and a little grand: Am F C G | Am F G E.
Samples MakeTitleTheme(std::string& problem) {
  Song song;
  song.beatsPerMinute = 96.0;
  // Eight bars of four beats each. At 96 beats a minute a beat is 0.625 s, so the loop is 20 s
  // long.
  song.beats = 32.0;
  song.loop = true;
  song.peak = 0.5;
  // Every bar sums to four beats, as in 1 + 1 + 1.5 + .5. A one-beat note lasts 0.625 s; at gate
  // 0.85 minus the 0.010 attack it holds for 0.52125 s, then decays over 0.12 s.
  Part lead{.voice = Instrument(Wave::Square, 0.25, 0.010, 0.120, 4000.0),
            .notes = Bars({"A4:1 C5:1 E5:1.5 D5:.5", "C5:1 A4:1 F4:2", "G4:1 C5:1 E5:1 G5:1",
                           "F5:1.5 E5:.5 D5:2", "E5:1 A5:1 G5:.5 F5:.5 E5:1",
                           "F5:1 E5:.5 D5:.5 C5:2", "D5:1 B4:1 G4:1 B4:1", "G#4:1 B4:1 E5:2"}),
            .gain = 1.0,
            .gate = 0.85};
  Part arpeggio{.voice = Instrument(Wave::Square, 0.125, 0.003, 0.080, 3000.0),
                .notes = Bars({"A3:.5 C4:.5 E4:.5 C4:.5 A3:.5 C4:.5 E4:.5 C4:.5",
                               "F3:.5 A3:.5 C4:.5 A3:.5 F3:.5 A3:.5 C4:.5 A3:.5",
                               "C4:.5 E4:.5 G4:.5 E4:.5 C4:.5 E4:.5 G4:.5 E4:.5",
                               "G3:.5 B3:.5 D4:.5 B3:.5 G3:.5 B3:.5 D4:.5 B3:.5",
                               "A3:.5 C4:.5 E4:.5 C4:.5 A3:.5 C4:.5 E4:.5 C4:.5",
                               "F3:.5 A3:.5 C4:.5 A3:.5 F3:.5 A3:.5 C4:.5 A3:.5",
                               "G3:.5 B3:.5 D4:.5 B3:.5 G3:.5 B3:.5 D4:.5 B3:.5",
                               "E3:.5 G#3:.5 B3:.5 G#3:.5 E3:.5 G#3:.5 B3:.5 G#3:.5"}),
                .gain = 0.35,
                .gate = 0.6};
  // A cutoff of 0 leaves the triangle bass unfiltered.
  Part bass{.voice = Instrument(Wave::Triangle, 0.5, 0.005, 0.080, 0.0),
            .notes = Bars({"A2:1 E3:1 A3:1 E3:1", "F2:1 C3:1 F3:1 C3:1", "C3:1 G3:1 C4:1 G3:1",
                           "G2:1 D3:1 G3:1 D3:1", "A2:1 E3:1 A3:1 E3:1", "F2:1 C3:1 F3:1 C3:1",
                           "G2:1 D3:1 G3:1 D3:1", "E2:1 B2:1 E3:1 B2:1"}),
            .gain = 0.9,
            .gate = 0.9};
  // The order of the parts only sets the numbers that problem messages use, such as "part 2".
  song.parts = {lead, arpeggio, bass};
  return RenderSong(song, problem);
}

// D minor, driving: four phrases of four bars, the last leading back to the first.
Samples MakeBattleLoop(std::string& problem) {
  Song song;
  song.beatsPerMinute = 138.0;
  // Sixteen bars of four beats. At 138 beats a minute a beat is about 0.435 s, so the loop runs
  // about 27.8 s.
  song.beats = 64.0;
  song.loop = true;
  song.peak = 0.5;
  Part lead{
      .voice = Instrument(Wave::Square, 0.5, 0.005, 0.100, 3500.0),
      .notes = Bars({"D5:.5 r:.5 A4:.5 D5:.5 F5:1 E5:.5 D5:.5", "D5:1 F5:.5 Bb5:1.5 A5:.5 G5:.5",
                     "G5:1 E5:.5 C5:1 E5:.5 G5:.5 E5:.5", "E5:1.5 C#5:.5 A4:2",
                     "D5:.5 r:.5 A4:.5 D5:.5 F5:1 A5:1", "Bb5:1 A5:.5 G5:.5 F5:1 D5:1",
                     "G5:1 F5:.5 E5:.5 D5:1 Bb4:1", "C#5:1 E5:1 A5:2", "A5:1.5 G5:.5 F5:1 C5:1",
                     "E5:1.5 D5:.5 C5:1 G4:1", "F5:1 E5:.5 F5:.5 A5:1 D6:1", "C#6:2 A5:1 E5:1",
                     "D6:1 C6:.5 Bb5:.5 A5:1 F5:1", "G5:1 E5:.5 G5:.5 C6:1 G5:1",
                     "A5:1 G5:.5 F5:.5 E5:1 C#5:1", "A4:2 r:1 A4:.5 C#5:.5"}),
      .gain = 0.8,
      .gate = 0.8};
  Part bass{
      .voice = Instrument(Wave::Saw, 0.5, 0.003, 0.050, 900.0),
      .notes = Bars(
          {BassBar("D2", "D3"), BassBar("Bb1", "Bb2"), BassBar("C2", "C3"), BassBar("A1", "A2"),
           BassBar("D2", "D3"), BassBar("Bb1", "Bb2"), BassBar("G1", "G2"), BassBar("A1", "A2"),
           BassBar("F1", "F2"), BassBar("C2", "C3"), BassBar("D2", "D3"), BassBar("A1", "A2"),
           BassBar("Bb1", "Bb2"), BassBar("C2", "C3"), BassBar("A1", "A2"), BassBar("A1", "A2")}),
      .gain = 0.8,
      .gate = 0.7};
  // The kick slides from 150 Hz to 45 Hz over its whole 0.141 s (0.001 attack, 0.020 sustain,
  // 0.120 decay).
  Voice kick = Instrument(Wave::Sine, 0.5, 0.001, 0.120, 0.0);
  kick.pitch = 150.0;
  kick.slideTo = 45.0;
  kick.sustain = 0.020;
  Voice snare = Instrument(Wave::Noise, 0.5, 0.001, 0.120, 4000.0);
  // A pitch equal to the sample rate draws a new noise value every sample. The snare's cutoff
  // glides from 4000 Hz down to 1500 Hz.
  snare.pitch = SoundSampleRate;
  snare.cutoffTo = 1500.0;
  snare.sustain = 0.010;
  // The snare and the hat have different seeds, so their noise differs.
  snare.seed = 71;
  Voice hat = Instrument(Wave::Noise, 0.5, 0.001, 0.030, 0.0);
  hat.pitch = SoundSampleRate;
  hat.sustain = 0.002;
  hat.level = 0.4;
  hat.seed = 72;
  const std::string beat = "k:.5 h:.5 s:.5 h:.5 k:.5 k:.5 s:.5 h:.5";
  // The beat is eight half beats, and the fill is .5 × 5 + .25 × 2 + .5 × 2; both come to four
  // beats.
  const std::string fill = "k:.5 h:.5 s:.5 h:.5 k:.5 s:.25 s:.25 s:.5 s:.5";
  // The part's gate does not apply to drums: a drum symbol uses its stored voice, sustain
  // included. The fill ends the eighth and the sixteenth bars.
  Part drums{.notes = Bars({beat, beat, beat, beat, beat, beat, beat, fill, beat, beat, beat, beat,
                            beat, beat, beat, fill}),
             .gain = 0.7,
             .drums = {{"k", kick}, {"s", snare}, {"h", hat}}};
  song.parts = {lead, bass, drums};
  return RenderSong(song, problem);
}

// Up a C major chord to the octave.
Samples MakeVictoryJingle(std::string& problem) {
  Song song;
  song.beatsPerMinute = 160.0;
  // Each part sums to 1.75 beats (.25 × 3 + 1, .75 + 1, .75 + 1). This song is not looped, so the
  // mix grows to hold the last decay instead of wrapping it.
  song.beats = 1.75;
  song.peak = 0.8;
  song.parts = {
      {.voice = Instrument(Wave::Square, 0.25, 0.003, 0.120, 6000.0),
       .notes = "C5:.25 E5:.25 G5:.25 C6:1",
       .gate = 0.85},
      {.voice = Instrument(Wave::Square, 0.5, 0.003, 0.120, 4000.0),
       .notes = "r:.75 E5:1",
       .gain = 0.35,
       .gate = 0.85},
      {.voice = Instrument(Wave::Triangle, 0.5, 0.003, 0.120, 0.0),
       .notes = "G3:.75 C3:1",
       .gain = 0.8,
       .gate = 0.85},
  };
  return RenderSong(song, problem);
}

// Down by half steps to a C minor third.
Samples MakeDefeatJingle(std::string& problem) {
  Song song;
  song.beatsPerMinute = 130.0;
  // Each part sums to 1.5 beats. The first part keeps the default gain of 1.0 and gate of 0.9.
  song.beats = 1.5;
  song.peak = 0.8;
  song.parts = {
      {.voice = Instrument(Wave::Square, 0.5, 0.003, 0.100, 2000.0),
       .notes = "G4:.25 F#4:.25 F4:.25 Eb4:.75"},
      {.voice = Instrument(Wave::Triangle, 0.5, 0.003, 0.100, 0.0),
       .notes = "C3:.75 C2:.75",
       .gain = 0.8},
  };
  return RenderSong(song, problem);
}
