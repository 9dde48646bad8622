// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the generated sounds in the folder named by KELVARAN_DATA_DIR: each
// in the game's format, within its length and its peak, starting and ending
// without a click, and the two pieces of music joining end to start.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_files.h"
#include "tests/files.h"

namespace {

namespace fs = std::filesystem;

// Seconds and loudest sample (of 1) a sound may have. Effects are short,
// and loud enough to stand over the music, whose peak is well below.
struct SoundRule {
  const char* name;
  double shortest, longest;
  double quietestPeak, loudestPeak;
  bool loops = false;
};

// The endings show 50 frames before the game ends: a jingle must be over by then.
constexpr double EndingSeconds = 50.0 / 60.0;

const SoundRule Sounds[] = {
    {CursorSound, 0.02, 0.10, 0.5, 0.7},
    {MenuSound, 0.02, 0.10, 0.5, 0.7},
    {ConfirmSound, 0.05, 0.20, 0.6, 0.9},
    {CancelSound, 0.05, 0.20, 0.6, 0.9},
    {StepSound, 0.02, 0.10, 0.5, 0.7},
    {EnemyStepSound, 0.02, 0.12, 0.5, 0.7},
    {HitSound, 0.10, 0.30, 0.8, 0.95},
    {CriticalSound, 0.20, 0.50, 0.8, 0.95},
    {MissSound, 0.10, 0.30, 0.5, 0.7},
    {FallSound, 0.30, 0.70, 0.7, 0.9},
    // Over while their banner still shows, 45 frames.
    {EnemyTurnSound, 0.30, 0.75, 0.6, 0.9},
    {PlayerTurnSound, 0.30, 0.75, 0.6, 0.9},
    {VictorySound, 0.50, EndingSeconds - 0.03, 0.7, 0.9},
    {DefeatSound, 0.50, EndingSeconds - 0.03, 0.7, 0.9},
    {TitleMusic, 15.0, 30.0, 0.4, 0.55, true},
    {BattleMusic, 20.0, 40.0, 0.4, 0.55, true},
};

// The samples of a sound as -1 to 1; empty, with the reason, when the file
// is not one in the game's format.
std::vector<double> LoadSound(const char* name, std::string& problem) {
  SDL_AudioSpec layout;
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  std::string path = (DataDir() / name).string();
  if (SDL_LoadWAV(path.c_str(), &layout, &bytes, &length) == nullptr) {
    problem = SDL_GetError();
    return {};
  }
  std::vector<double> samples;
  if (layout.freq != SoundSampleRate || layout.format != AUDIO_S16LSB || layout.channels != 1) {
    problem = "not 16-bit PCM, one channel at " + std::to_string(SoundSampleRate) + " Hz";
  } else {
    for (Uint32 i = 0; i + 1 < length; i += 2) {
      std::int16_t value;
      std::memcpy(&value, bytes + i, sizeof value);
      samples.push_back(value / 32767.0);
    }
  }
  SDL_FreeWAV(bytes);
  return samples;
}

double Peak(const std::vector<double>& samples) {
  double peak = 0.0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

double Rms(const std::vector<double>& samples, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// A sound added to the game's catalogue needs its rule here too.
TEST(GameSounds, EverySoundTheGameLoadsHasARule) {
  for (const char* sound : AllSounds) {
    bool ruled = false;
    for (const SoundRule& rule : Sounds) ruled = ruled || std::string(rule.name) == sound;
    EXPECT_TRUE(ruled) << sound;
  }
  EXPECT_EQ(std::size(Sounds), std::size(AllSounds));
}

TEST(GameSounds, EachIsWithinItsLengthAndPeakAndStartsAndEndsWithoutAClick) {
  for (const SoundRule& rule : Sounds) {
    SCOPED_TRACE(rule.name);
    std::string problem;
    std::vector<double> samples = LoadSound(rule.name, problem);
    ASSERT_FALSE(samples.empty()) << problem;
    double seconds = static_cast<double>(samples.size()) / SoundSampleRate;
    EXPECT_GE(seconds, rule.shortest);
    EXPECT_LE(seconds, rule.longest);
    EXPECT_GE(Peak(samples), rule.quietestPeak);
    EXPECT_LE(Peak(samples), rule.loudestPeak);
    if (!rule.loops) {
      // From silence and back to it: a sound cut off mid-wave clicks.
      EXPECT_LT(std::abs(samples.front()), 0.01);
      EXPECT_LT(std::abs(samples.back()), 0.01);
    }
  }
}

// A loop played over and over runs from its last sample into its first:
// that step must be like any other in the music, and neither end silent.
TEST(GameSounds, TheMusicLoopsJoinWithoutAClickOrAGap) {
  for (const char* name : {TitleMusic, BattleMusic}) {
    SCOPED_TRACE(name);
    std::string problem;
    std::vector<double> samples = LoadSound(name, problem);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(SoundSampleRate)) << problem;
    std::vector<double> steps;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      steps.push_back(std::abs(samples[i] - samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    double usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::abs(samples.front() - samples.back()), usual);
    const std::size_t edge = SoundSampleRate / 50;
    EXPECT_GT(Rms(samples, 0, edge), 0.01);
    EXPECT_GT(Rms(samples, samples.size() - edge, edge), 0.01);
  }
}

}  // namespace
