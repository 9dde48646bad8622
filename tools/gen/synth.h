// SPDX-License-Identifier: GPL-3.0-or-later
// The sound synthesizer: one voice at a time (a square with its duty, a saw,
// a triangle, a sine or noise) under an attack, sustain and decay envelope,
// with a pitch slide and a low-pass filter, rendered as samples.
#pragma once

#include <cstdint>
#include <vector>

#include "core/data_files.h"

// Samples of a sound at SoundSampleRate, one channel, nominally -1 to 1.
using Samples = std::vector<double>;

enum class Wave { Square, Saw, Triangle, Sine, Noise };

struct Voice {
  Wave wave = Wave::Square;
  // Share of each period the square spends high: 0.5 is hollow, 0.125 thin.
  double duty = 0.5;
  // Seconds: rising from silence, held at full, then falling back to it.
  double attack = 0.002;
  double sustain = 0.05;
  double decay = 0.1;
  double level = 1.0;
  // Hz at the start, and at the end of the sound when it slides (0: it
  // does not). Noise takes a new random value pitch times a second.
  double pitch = 440.0;
  double slideTo = 0.0;
  // Low-pass cutoff in Hz, 0 for none; it may glide to cutoffTo.
  double cutoff = 0.0;
  double cutoffTo = 0.0;
  // Noise is the same for the same seed, so a sound is made alike each run.
  std::uint32_t seed = 1;
};

// A voice of that wave and pitch, with that envelope; the rest as Voice has it.
Voice Tone(Wave wave, double pitch, double attack, double sustain, double decay);
double VoiceSeconds(const Voice& voice);
Samples RenderVoice(const Voice& voice);

// Adds part into mix from sample at, growing mix as needed.
void MixAt(Samples& mix, const Samples& part, std::size_t at, double gain = 1.0);
// Adds part into a loop of mix.size() samples from sample at, so that
// what runs past the end sounds again from its start.
void MixAround(Samples& mix, const Samples& part, std::size_t at, double gain = 1.0);
// Scales the sound so that its loudest sample is peak.
void Normalise(Samples& samples, double peak);
std::size_t SampleCount(double seconds);
// Hz of a note name: "A4" is 440, "C#5", "Bb3"; 0 when it is none.
double NoteHz(const char* name);
