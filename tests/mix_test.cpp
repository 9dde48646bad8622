// SPDX-License-Identifier: GPL-3.0-or-later
// The game's mix as a player hears it: every sound played at its level
// through the SDL2 kit, at the player's volumes as they come, and written by
// SDL's disk audio driver to a file, where it is measured. Each effect's
// loudest 10 ms stand at least 6 dB over the music's loudest, and what can
// sound at once, over the music, peaks under -1 dBFS.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/data_files.h"
#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "shell/cue_choice.h"
#include "shell/sound.h"

namespace {

namespace fs = std::filesystem;

constexpr int Rate = SoundSampleRate;
// The loudness of a stretch of sound: its loudest 10 ms, looked for 1 ms
// apart.
constexpr std::size_t Window = Rate / 100;
constexpr std::size_t WindowStep = Rate / 1000;
constexpr double FullScale = 32768.0;
constexpr double EffectOverMusicDb = 6.0;
constexpr double PeakLimitDb = -1.0;
// The shortest time between two cues that follow from one strike: its
// display's 30 frames, hurried four to a shown frame, make 7 shown frames
// at least.
constexpr std::size_t HurriedGap = 7 * Rate / 60;
// Longer than any effect, and than either piece of music.
constexpr double EffectSeconds = 1.0;
constexpr double MusicSeconds = 41.0;

using Samples = std::vector<std::int16_t>;

double Db(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / FullScale); }

double Loudness(const Samples& samples) {
  double loudest = 0.0;
  for (std::size_t at = 0; at + Window <= samples.size(); at += WindowStep) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + Window; ++i) sum += double(samples[i]) * samples[i];
    loudest = std::max(loudest, std::sqrt(sum / Window));
  }
  return loudest;
}

int Peak(const Samples& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// From its first sound to its last.
Samples Trimmed(const Samples& samples) {
  auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  auto last = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
  if (first == samples.end()) return {};
  return Samples(first, last.base());
}

// The loudest of first with then starting some way into it, at any gap
// from gap on, added up as the mixer adds them.
int PeakOfOneThenTheOther(const Samples& first, const Samples& then, std::size_t gap) {
  int peak = std::max(Peak(first), Peak(then));
  for (std::size_t offset = gap; offset < first.size(); offset += 32) {
    for (std::size_t i = offset; i < first.size() && i - offset < then.size(); ++i) {
      peak = std::max(peak, std::abs(int(first[i]) + int(then[i - offset])));
    }
  }
  return peak;
}

std::string FileName(const char* file) { return fs::path(file).filename().string(); }

class MixTest : public ::testing::Test {
 protected:
  fs::path previous = fs::current_path();
  fs::path folder = fs::temp_directory_path() / ("kelvaran_mix_test_" + std::to_string(getpid()));
  fs::path heardFile = folder / "heard.raw";

  void SetUp() override {
    fs::create_directories(folder);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heardFile.c_str(), 1);
    // As fast as it can write, not as fast as a device plays.
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    fs::current_path(KELVARAN_DATA_DIR);
    // The player's volumes as they come.
    KitHandSoundChoices({});
    KitSdlSetMuted(std::nullopt);
  }

  void TearDown() override {
    KitEnd();
    // Whatever the kit noted is this test's alone.
    KitNews news;
    KitTakeNews(news);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    fs::current_path(previous);
    fs::remove_all(folder);
  }

  // Samples written so far.
  std::size_t Written() {
    std::error_code error;
    std::uintmax_t bytes = fs::file_size(heardFile, error);
    return error ? 0 : static_cast<std::size_t>(bytes / 2);
  }

  // Until the device has written that much more; false if it stops.
  bool Hear(double seconds) {
    std::size_t until = Written() + static_cast<std::size_t>(seconds * Rate);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Written() < until) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

struct Stretch {
  std::size_t from = 0;
  std::size_t to = 0;
};

struct Heard {
  Samples all;
  Samples Of(const Stretch& stretch) const {
    std::size_t to = std::min(stretch.to, all.size());
    return Samples(all.begin() + std::min(stretch.from, to), all.begin() + to);
  }
};

Heard ReadHeard(const fs::path& path) {
  Heard heard;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  heard.all.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < heard.all.size(); ++i) {
    heard.all[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return heard;
}

// Cues that sound together: in one frame, or one strike's and its end's.
struct Together {
  const char* name;
  std::vector<Cue> cues;
};
const Together InOneFrame[] = {
    {"an enemy's step and its hit", {Cue::EnemyStep, Cue::Hit}},
    {"an enemy's step and its critical", {Cue::EnemyStep, Cue::Critical}},
    {"an enemy's step and its miss", {Cue::EnemyStep, Cue::Miss}},
    {"the last enemy's victim falling, and the player's banner", {Cue::Fall, Cue::PlayerTurn}},
};
// What a strike's display ends with, to be heard as the strike still sounds.
const Together AtAStrikesEnd[] = {
    {"the player's banner with a fall", {Cue::Fall, Cue::PlayerTurn}},
    {"a fall", {Cue::Fall}},
    {"defeat", {Cue::Defeat}},
    {"victory", {Cue::Victory}},
};

TEST_F(MixTest, EveryEffectStandsOverTheMusicAndNothingPlayedTogetherClips) {
  ASSERT_EQ(KitInit(), 0);
  int cueHandles[CueCount] = {};
  for (const CueSound& sound : CueSounds) {
    int handle = KitLoadSound(sound.file);
    ASSERT_NE(handle, KitInvalidHandle) << sound.file;
    KitSetSoundVolume(handle, sound.level);
    cueHandles[static_cast<int>(sound.cue)] = handle;
  }
  KitSdlAudioFacts device = KitSdlAudio();
  ASSERT_TRUE(device.open) << device.failure;
  ASSERT_EQ(device.driver, "disk");
  ASSERT_TRUE(Hear(0.1));

  std::vector<Stretch> music;
  for (const MusicSound& sound : MusicSounds) {
    int handle = KitLoadSound(sound.file);
    KitSetSoundVolume(handle, sound.level);
    Stretch stretch{Written()};
    KitPlayMusic(handle);
    ASSERT_TRUE(Hear(MusicSeconds)) << sound.file;
    KitStopMusic();
    ASSERT_TRUE(Hear(0.2));
    stretch.to = Written();
    music.push_back(stretch);
  }
  // Each effect alone, then what sounds in one frame.
  std::vector<Stretch> alone;
  for (const CueSound& sound : CueSounds) {
    Stretch stretch{Written()};
    KitPlaySound(cueHandles[static_cast<int>(sound.cue)]);
    ASSERT_TRUE(Hear(EffectSeconds)) << sound.file;
    stretch.to = Written();
    alone.push_back(stretch);
  }
  auto playTogether = [&](const Together& cues) {
    Stretch stretch{Written()};
    for (Cue cue : cues.cues) KitPlaySound(cueHandles[static_cast<int>(cue)]);
    EXPECT_TRUE(Hear(EffectSeconds)) << cues.name;
    stretch.to = Written();
    return stretch;
  };
  std::vector<Stretch> inOneFrame;
  for (const Together& cues : InOneFrame) inOneFrame.push_back(playTogether(cues));
  std::vector<Stretch> atAStrikesEnd;
  for (const Together& cues : AtAStrikesEnd) atAStrikesEnd.push_back(playTogether(cues));
  KitEnd();
  const Heard heard = ReadHeard(heardFile);

  double musicLoudness = 0.0;
  int musicPeak = 0;
  for (std::size_t i = 0; i < music.size(); ++i) {
    Samples samples = heard.Of(music[i]);
    ASSERT_GT(samples.size(), static_cast<std::size_t>(20 * Rate)) << MusicSounds[i].file;
    musicLoudness = std::max(musicLoudness, Loudness(samples));
    musicPeak = std::max(musicPeak, Peak(samples));
    std::printf("%-20s loudest 10 ms %6.1f dBFS, peak %6.1f dBFS\n",
                FileName(MusicSounds[i].file).c_str(), Db(Loudness(samples)), Db(Peak(samples)));
  }
  ASSERT_GT(musicLoudness, 0.0);
  for (std::size_t i = 0; i < alone.size(); ++i) {
    Samples samples = heard.Of(alone[i]);
    double over = Db(Loudness(samples)) - Db(musicLoudness);
    std::printf("%-20s loudest 10 ms %6.1f dBFS, %+5.1f dB over the music, peak %6.1f dBFS\n",
                FileName(CueSounds[i].file).c_str(), Db(Loudness(samples)), over,
                Db(Peak(samples)));
    EXPECT_GE(over, EffectOverMusicDb) << CueSounds[i].file;
  }

  // Over the music at its loudest sample, wherever that falls.
  const int limit = static_cast<int>(FullScale * std::pow(10.0, PeakLimitDb / 20.0));
  for (std::size_t i = 0; i < inOneFrame.size(); ++i) {
    int peak = Peak(heard.Of(inOneFrame[i])) + musicPeak;
    std::printf("%-60s peak %6.1f dBFS with the music\n", InOneFrame[i].name, Db(peak));
    EXPECT_LT(peak, limit) << InOneFrame[i].name << ": " << Db(peak) << " dBFS";
  }
  // An enemy's strike, and its display's end from seven shown frames on.
  int loudest = 0;
  for (std::size_t strike = 0; strike < 3; ++strike) {
    Samples first = Trimmed(heard.Of(inOneFrame[strike]));
    for (std::size_t end = 0; end < atAStrikesEnd.size(); ++end) {
      Samples then = Trimmed(heard.Of(atAStrikesEnd[end]));
      int peak = PeakOfOneThenTheOther(first, then, HurriedGap) + musicPeak;
      loudest = std::max(loudest, peak);
      EXPECT_LT(peak, limit) << InOneFrame[strike].name << ", then " << AtAStrikesEnd[end].name
                             << ": " << Db(peak) << " dBFS";
    }
  }
  std::printf("%-60s peak %6.1f dBFS with the music\n", "a strike, then its display's end",
              Db(loudest));
}

}  // namespace
