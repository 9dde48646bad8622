// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/effect_sounds.h"

#include <initializer_list>

namespace {

// A voice started some seconds into the sound, at a gain.
struct Layer {
  // start is in seconds and becomes a sample offset through SampleCount. gain scales the voice as
  // it is mixed in.
  Voice voice;
  double start = 0.0;
  double gain = 1.0;
};

// Renders each layer's voice, mixes it into one buffer at its offset and gain, then hands the sum
// to Normalise with peak.
Samples Layered(std::initializer_list<Layer> layers, double peak) {
  Samples mix;
  for (const Layer& layer : layers) {
    MixAt(mix, RenderVoice(layer.voice), SampleCount(layer.start), layer.gain);
  }
  Normalise(mix, peak);
  return mix;
}

// Sliding and the helpers after it take the voice by value and return the changed copy, so they
// nest inside one expression.
Voice Sliding(Voice voice, double to) {
  voice.slideTo = to;
  return voice;
}

Voice Filtered(Voice voice, double cutoff, double to = 0.0) {
  voice.cutoff = cutoff;
  voice.cutoffTo = to;
  return voice;
}

Voice WithDuty(Voice voice, double duty) {
  voice.duty = duty;
  return voice;
}

// White noise: a new value every sample.
Voice Noise(double attack, double sustain, double decay, std::uint32_t seed) {
  // Passing SoundSampleRate as the frequency makes the noise change value every sample. The seed
  // fixes which noise is produced.
  Voice voice = Tone(Wave::Noise, SoundSampleRate, attack, sustain, decay);
  voice.seed = seed;
  return voice;
}

}  // namespace

Samples MakeCursorSound() {
  // A single layer keeps the defaults: start 0 and gain 1.
  return Layered(
      {{Filtered(WithDuty(Tone(Wave::Square, NoteHz("E6"), 0.001, 0.010, 0.035), 0.25), 5000.0)}},
      0.6);
}

Samples MakeMenuSound() {
  return Layered(
      {{Tone(Wave::Triangle, NoteHz("G6"), 0.001, 0.015, 0.040)},
       {WithDuty(Tone(Wave::Square, NoteHz("G6"), 0.001, 0.008, 0.020), 0.125), 0.0, 0.3}},
      0.6);
}

Samples MakeConfirmSound() {
  // The first note lasts 0.002 + 0.030 + 0.010 = 0.042 s. The second starts at 0.045 s, so the two
  // play nearly back to back, rising from A5 to E6.
  return Layered({{Filtered(Tone(Wave::Square, NoteHz("A5"), 0.002, 0.030, 0.010), 6000.0)},
                  {Filtered(Tone(Wave::Square, NoteHz("E6"), 0.002, 0.030, 0.060), 6000.0), 0.045}},
                 0.75);
}

Samples MakeCancelSound() {
  return Layered(
      {{Filtered(Sliding(Tone(Wave::Square, NoteHz("E5"), 0.002, 0.050, 0.070), NoteHz("E4")),
                 3000.0)}},
      0.7);
}

Samples MakeStepSound() {
  // A noise layer with its cutoff moving 1200 → 400 is laid over a sine sliding 120 → 60 Hz at
  // half gain. The enemy step below uses lower figures and longer decays.
  return Layered({{Filtered(Noise(0.001, 0.005, 0.045, 11), 1200.0, 400.0)},
                  {Sliding(Tone(Wave::Sine, 120.0, 0.002, 0.005, 0.035), 60.0), 0.0, 0.5}},
                 0.6);
}

Samples MakeEnemyStepSound() {
  return Layered({{Filtered(Noise(0.001, 0.008, 0.070, 12), 700.0, 250.0)},
                  {Sliding(Tone(Wave::Sine, 90.0, 0.002, 0.010, 0.060), 45.0), 0.0, 0.8}},
                 0.65);
}

Samples MakeHitSound() {
  return Layered(
      {{Filtered(Noise(0.002, 0.010, 0.120, 21), 6000.0, 800.0)},
       {Filtered(Sliding(Tone(Wave::Saw, 220.0, 0.002, 0.030, 0.120), 80.0), 2000.0), 0.0, 0.8}},
      0.85);
}

Samples MakeCriticalSound() {
  // Four layers: noise, a falling square, a second noise burst 0.060 s later for a double hit, and
  // a triangle note at 0.020 s at gain 0.35.
  return Layered(
      {{Filtered(Noise(0.002, 0.020, 0.200, 31), 8000.0, 600.0)},
       {Filtered(Sliding(Tone(Wave::Square, 440.0, 0.002, 0.040, 0.200), 110.0), 2500.0), 0.0, 0.7},
       {Filtered(Noise(0.002, 0.010, 0.120, 32), 5000.0, 700.0), 0.060, 0.8},
       {Tone(Wave::Triangle, NoteHz("A6"), 0.003, 0.020, 0.300), 0.020, 0.35}},
      0.9);
}

Samples MakeMissSound() {
  // The slower 0.060 s attack and a cutoff rising 400 → 3000 make this swell rather than strike.
  return Layered({{Filtered(Noise(0.060, 0.020, 0.120, 41), 400.0, 3000.0)}}, 0.6);
}

Samples MakeFallSound() {
  return Layered(
      {{Filtered(Sliding(Tone(Wave::Saw, 300.0, 0.005, 0.150, 0.350), 60.0), 1200.0, 300.0)},
       {Filtered(Noise(0.002, 0.020, 0.080, 51), 500.0), 0.0, 0.8}},
      0.8);
}

Samples MakeEnemyTurnSound() {
  // D3 and Ab3 are six semitones apart and sound together, with a low filtered noise layer at 0.7
  // gain.
  return Layered({{Filtered(Tone(Wave::Saw, NoteHz("D3"), 0.020, 0.300, 0.300), 900.0)},
                  {Filtered(Tone(Wave::Saw, NoteHz("Ab3"), 0.020, 0.300, 0.300), 900.0)},
                  {Filtered(Noise(0.002, 0.010, 0.150, 61), 400.0), 0.0, 0.7}},
                 0.75);
}

Samples MakePlayerTurnSound() {
  // D5, A5 and D6 start at 0, 0.085 and 0.170 s. Each of the first two lasts 0.082 s, so the
  // rising notes follow one another, over a triangle D4 at 0.6 gain.
  return Layered(
      {{WithDuty(Tone(Wave::Square, NoteHz("D5"), 0.002, 0.060, 0.020), 0.25)},
       {WithDuty(Tone(Wave::Square, NoteHz("A5"), 0.002, 0.060, 0.020), 0.25), 0.085},
       {Filtered(WithDuty(Tone(Wave::Square, NoteHz("D6"), 0.002, 0.080, 0.200), 0.25), 7000.0),
        0.170},
       {Tone(Wave::Triangle, NoteHz("D4"), 0.002, 0.200, 0.200), 0.0, 0.6}},
      0.75);
}
