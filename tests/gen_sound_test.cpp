// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's synthesizer and sequencer: notes by name, voices that
// start and end in silence, the same noise for the same seed, scores that
// must add up, and loops that join end to start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/gen/sequencer.h"
#include "tools/gen/synth.h"

namespace {

TEST(Synth, NamesNotesInEqualTemperamentFromA440) {
  struct Case {
    const char* name;
    double hz;
  };
  for (Case c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"A0", 27.5}, Case{"C4", 261.626},
                 Case{"C#5", 554.365}, Case{"Db5", 554.365}, Case{"Bb3", 233.082},
                 Case{"B3", 246.942}, Case{"E6", 1318.51}}) {
    EXPECT_NEAR(NoteHz(c.name), c.hz, 0.01) << c.name;
  }
  for (const char* bad : {"", "H4", "A", "A10", "a4", "A#", "r"}) {
    EXPECT_EQ(NoteHz(bad), 0.0) << bad;
  }
}

TEST(Synth, EveryWaveLastsItsEnvelopeAndStartsAndEndsSilent) {
  for (Wave wave : {Wave::Square, Wave::Saw, Wave::Triangle, Wave::Sine, Wave::Noise}) {
    Voice voice;
    voice.wave = wave;
    voice.duty = 0.25;
    voice.attack = 0.01;
    voice.sustain = 0.1;
    voice.decay = 0.05;
    voice.pitch = 440.0;
    voice.slideTo = 220.0;
    voice.cutoff = 3000.0;
    Samples samples = RenderVoice(voice);
    ASSERT_EQ(samples.size(), SampleCount(0.16)) << static_cast<int>(wave);
    EXPECT_EQ(samples.front(), 0.0);
    EXPECT_LT(std::abs(samples.back()), 1e-3);
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2) << static_cast<int>(wave);
    // A thin square's mean taken off, and a filter's overshoot, stay within bounds.
    EXPECT_LT(peak, 2.0) << static_cast<int>(wave);
  }
}

TEST(Synth, NoiseIsTheSameForTheSameSeedOnly) {
  Voice voice;
  voice.wave = Wave::Noise;
  voice.pitch = SoundSampleRate;
  voice.seed = 7;
  Samples first = RenderVoice(voice);
  EXPECT_EQ(RenderVoice(voice), first);
  voice.seed = 8;
  EXPECT_NE(RenderVoice(voice), first);
}

TEST(Synth, NormaliseSetsTheLoudestSample) {
  Samples samples = {0.1, -0.4, 0.2};
  Normalise(samples, 0.8);
  EXPECT_DOUBLE_EQ(samples[1], -0.8);
  EXPECT_DOUBLE_EQ(samples[0], 0.2);
}

Song OneSine(const std::string& notes, double beats, bool loop) {
  Voice sine;
  sine.wave = Wave::Sine;
  sine.attack = 0.005;
  // Rings on for half a second past its note.
  sine.decay = 0.5;
  Song song;
  song.beatsPerMinute = 60.0;
  song.beats = beats;
  song.loop = loop;
  song.peak = 1.0;
  song.parts = {Part{.voice = sine, .notes = notes, .gate = 1.0}};
  return song;
}

TEST(Sequencer, ALoopIsExactlyItsBeatsLongAndItsEndRingsOnOverItsStart) {
  std::string problem;
  // The second note rings half a second past the loop's end.
  Samples loop = RenderSong(OneSine("A4:.5 E5:.5", 1.0, true), problem);
  ASSERT_EQ(problem, "");
  ASSERT_EQ(loop.size(), SampleCount(1.0));
  // Played over and over, no step is larger than the sine's own: the
  // end runs on into the start.
  double largest = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    double previous = loop[(i + loop.size() - 1) % loop.size()];
    largest = std::max(largest, std::abs(loop[i] - previous));
  }
  EXPECT_LT(largest, 2.0 * 3.14159 * NoteHz("E5") / SoundSampleRate * 1.05);
  // Played once, the same score keeps its last note's ring at the end: its
  // half second, then the half second it rings on.
  Samples once = RenderSong(OneSine("A4:.5 E5:.5", 1.0, false), problem);
  EXPECT_EQ(once.size(), SampleCount(1.5));
  EXPECT_GT(std::abs(once[SampleCount(1.2)]), 0.01);
}

TEST(Sequencer, RefusesAScoreThatDoesNotAddUp) {
  struct Case {
    const char* notes;
    const char* problem;
  };
  for (Case c :
       {Case{"A4:1 B4:1", "part 1 lasts 2.000000 beats, not 1.000000"},
        Case{"A4:.5", "part 1 lasts 0.500000 beats, not 1.000000"},
        Case{"H4:1", "part 1: no note or drum 'H4'"}, Case{"A4", "'A4' is not NAME:BEATS"},
        Case{"A4:0", "'A4:0' is not NAME:BEATS"}, Case{"A4:x", "'A4:x' is not NAME:BEATS"}}) {
    std::string problem;
    EXPECT_TRUE(RenderSong(OneSine(c.notes, 1.0, true), problem).empty()) << c.notes;
    EXPECT_EQ(problem, c.problem) << c.notes;
  }
}

TEST(Sequencer, ADrumPartPlaysTheVoiceItsSymbolNames) {
  Voice click;
  click.wave = Wave::Noise;
  click.pitch = SoundSampleRate;
  click.sustain = 0.0;
  click.decay = 0.01;
  Song song;
  song.beats = 1.0;
  song.beatsPerMinute = 60.0;
  song.peak = 1.0;
  song.parts = {Part{.notes = "r:.5 k:.5", .drums = {{"k", click}}}};
  std::string problem;
  Samples samples = RenderSong(song, problem);
  ASSERT_EQ(problem, "");
  // Silent for the rest, then the click from the half beat.
  std::size_t half = SampleCount(0.5);
  EXPECT_TRUE(
      std::all_of(samples.begin(), samples.begin() + half, [](double s) { return s == 0.0; }));
  EXPECT_GT(std::abs(samples[half + 10]), 0.0);
}

}  // namespace
