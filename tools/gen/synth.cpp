// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundSampleRate;

// The step of a square or a saw, smoothed over the samples around it, so
// high notes do not alias into tones of their own.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A second-order low-pass, as the common audio cookbook gives it.
struct LowPass {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void Tune(double cutoff) {
    cutoff = std::clamp(cutoff, 20.0, Rate * 0.45);
    double w = 2.0 * Pi * cutoff / Rate;
    double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    double a0 = 1.0 + alpha;
    b1 = (1.0 - std::cos(w)) / a0;
    b0 = b1 / 2.0;
    b2 = b0;
    a1 = -2.0 * std::cos(w) / a0;
    a2 = (1.0 - alpha) / a0;
  }
  double Run(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// xorshift32: the same values for the same seed, on any machine.
double NextNoise(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<double>(state) / 2147483648.0 - 1.0;
}

double Envelope(const Voice& voice, double t) {
  if (t < voice.attack) return t / voice.attack;
  t -= voice.attack;
  if (t < voice.sustain) return 1.0;
  t -= voice.sustain;
  // Ends at exactly nothing, so the sound never stops with a click.
  double left = voice.decay > 0.0 ? std::max(0.0, 1.0 - t / voice.decay) : 0.0;
  return left * left;
}

// From a to b as t goes from 0 to 1, evenly in pitch.
double Glide(double a, double b, double t) {
  return b > 0.0 && a > 0.0 ? a * std::pow(b / a, t) : a;
}

struct SemitoneName {
  char letter;
  int semitone;
};
constexpr SemitoneName Letters[] = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                    {'G', -2}, {'A', 0},  {'B', 2}};

}  // namespace

Voice Tone(Wave wave, double pitch, double attack, double sustain, double decay) {
  Voice voice;
  voice.wave = wave;
  voice.pitch = pitch;
  voice.attack = attack;
  voice.sustain = sustain;
  voice.decay = decay;
  return voice;
}

double VoiceSeconds(const Voice& voice) { return voice.attack + voice.sustain + voice.decay; }

std::size_t SampleCount(double seconds) {
  return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * Rate));
}

Samples RenderVoice(const Voice& voice) {
  Samples out(SampleCount(VoiceSeconds(voice)));
  double total = VoiceSeconds(voice);
  double phase = 0.0;
  double held = 0.0;
  std::uint32_t noise = voice.seed != 0 ? voice.seed : 1;
  LowPass filter;
  // A square off its middle duty spends longer on one side: its mean is
  // taken off so that it does not thump when it starts and stops.
  double offset = voice.wave == Wave::Square ? 2.0 * voice.duty - 1.0 : 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / Rate;
    double along = total > 0.0 ? t / total : 0.0;
    double hz = Glide(voice.pitch, voice.slideTo, along);
    double dt = std::min(hz / Rate, 1.0);
    double value = 0.0;
    switch (voice.wave) {
      case Wave::Square:
        value = (phase < voice.duty ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                PolyBlep(std::fmod(phase + 1.0 - voice.duty, 1.0), dt) - offset;
        break;
      case Wave::Saw: value = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Wave::Triangle: value = 1.0 - 4.0 * std::abs(phase - 0.5); break;
      case Wave::Sine: value = std::sin(2.0 * Pi * phase); break;
      case Wave::Noise:
        if (i == 0) held = NextNoise(noise);
        value = held;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      if (voice.wave == Wave::Noise) held = NextNoise(noise);
    }
    if (voice.cutoff > 0.0) {
      filter.Tune(Glide(voice.cutoff, voice.cutoffTo, along));
      value = filter.Run(value);
    }
    out[i] = value * Envelope(voice, t) * voice.level;
  }
  return out;
}

void MixAt(Samples& mix, const Samples& part, std::size_t at, double gain) {
  if (mix.size() < at + part.size()) mix.resize(at + part.size(), 0.0);
  for (std::size_t i = 0; i < part.size(); ++i) mix[at + i] += part[i] * gain;
}

void MixAround(Samples& mix, const Samples& part, std::size_t at, double gain) {
  if (mix.empty()) return;
  for (std::size_t i = 0; i < part.size(); ++i) mix[(at + i) % mix.size()] += part[i] * gain;
}

void Normalise(Samples& samples, double peak) {
  double loudest = 0.0;
  for (double s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0.0) return;
  for (double& s : samples) s *= peak / loudest;
}

double NoteHz(const char* name) {
  if (name == nullptr || name[0] == '\0') return 0.0;
  const SemitoneName* letter =
      std::find_if(std::begin(Letters), std::end(Letters),
                   [&](const SemitoneName& l) { return l.letter == name[0]; });
  if (letter == std::end(Letters)) return 0.0;
  int semitone = letter->semitone;
  const char* rest = name + 1;
  if (*rest == '#') {
    ++semitone;
    ++rest;
  } else if (*rest == 'b') {
    --semitone;
    ++rest;
  }
  if (rest[0] < '0' || rest[0] > '9' || rest[1] != '\0') return 0.0;
  int octave = rest[0] - '0';
  return 440.0 * std::pow(2.0, (semitone + 12 * (octave - 4)) / 12.0);
}
