// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 kit's sound on SDL's dummy audio driver, which mixes as a real
// device would and plays nowhere: the device opened by the first sound,
// a channel for each sound and one for the music, the game's levels under
// the player's volumes and mute handed down, M handing mute back, and a
// game that plays on without a device, its problems kept as notes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_sdl.h"
#include "tests/kit_sdl_fixture.h"

namespace {

namespace fs = std::filesystem;

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

constexpr int Rate = 44100;

// A4 for count samples, by default a fifth of a second, as the game's
// sounds are made.
void WriteTone(const fs::path& path, int count = Rate / 5) {
  std::string wav = "RIFF";
  PutLittle(wav, 36 + count * 2, 4);
  wav += "WAVEfmt ";
  for (auto [value, bytes] :
       {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {44100u, 4}, {88200u, 4}, {2u, 2}, {16u, 2}}) {
    PutLittle(wav, value, bytes);
  }
  wav += "data";
  PutLittle(wav, count * 2, 4);
  for (int i = 0; i < count; ++i) {
    auto sample = static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * i / Rate));
    PutLittle(wav, static_cast<std::uint16_t>(sample), 2);
  }
  std::ofstream(path, std::ios::binary) << wav;
}

// The mixer channels playing now.
std::vector<int> Playing() {
  std::vector<int> channels;
  for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
    if (Mix_Playing(channel) != 0) channels.push_back(channel);
  }
  return channels;
}

int Volume(int channel) { return Mix_Volume(channel, -1); }

void PressKeyCode(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  ASSERT_EQ(KitProcessMessages(), 0);
}

class KitSdlSoundTest : public ::testing::Test {
 protected:
  fs::path folder = fs::temp_directory_path() / ("kit_sdl_sound_test_" + std::to_string(getpid()));
  std::string tone = (folder / "tone.wav").string();
  std::string broken = (folder / "broken.wav").string();

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(folder);
    WriteTone(tone);
    std::ofstream(broken) << "RIFF, but no sound";
    KitHandSoundChoices({});
    KitSdlSetMuted(std::nullopt);
    TakeNews();
  }

  void TearDown() override {
    KitEnd();
    TakeNews();
    unsetenv("SDL_AUDIODRIVER");
    KitHandSoundChoices({});
    KitSdlSetMuted(std::nullopt);
    KitSdlSetVerbose(false);
    KitSdlSetPacing(true);
    fs::remove_all(folder);
  }

  void Start() {
    ASSERT_EQ(KitInit(), 0) << SDL_GetError();
    KitSdlSetPacing(false);
  }
};

TEST_F(KitSdlSoundTest, AGameWithoutSoundsOpensNoDevice) {
  Start();
  KitDeleteAllSounds(0);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST_F(KitSdlSoundTest, TheFirstSoundOpensTheDeviceAndEachPlaysOnItsOwnChannel) {
  Start();
  int effect = KitLoadSound(tone.c_str());
  ASSERT_GE(effect, 0);
  KitSdlAudioFacts facts = KitSdlAudio();
  EXPECT_TRUE(facts.open) << facts.failure;
  EXPECT_EQ(facts.driver, "dummy");
  EXPECT_EQ(facts.rate, 44100);
  EXPECT_EQ(facts.channels, 1);
  EXPECT_EQ(facts.bufferFrames, KitSdlAudioBufferFrames);
  EXPECT_EQ(Playing(), std::vector<int>{});
  EXPECT_EQ(KitPlaySound(effect), 0);
  std::vector<int> playing = Playing();
  ASSERT_EQ(playing.size(), 1u);
  int effectChannel = playing[0];
  // The player's effects volume, 80 of 100, over the sound's own full level.
  EXPECT_EQ(Volume(effectChannel), 102);
  // Played again, it starts over rather than sounding twice.
  EXPECT_EQ(KitPlaySound(effect), 0);
  EXPECT_EQ(Playing(), playing);
  EXPECT_EQ(KitSetSoundVolume(effect, 50), 0);
  EXPECT_EQ(Volume(effectChannel), 51);
  EXPECT_EQ(KitSetSoundVolume(effect, 900), 0);
  EXPECT_EQ(Volume(effectChannel), 102);

  int music = KitLoadSound(tone.c_str());
  EXPECT_EQ(KitPlayMusic(music), 0);
  playing = Playing();
  ASSERT_EQ(playing.size(), 2u);
  int musicChannel = playing[0] == effectChannel ? playing[1] : playing[0];
  // The music's volume, 60 of 100: well below the effects.
  EXPECT_EQ(Volume(musicChannel), 77);
  EXPECT_EQ(KitPauseMusic(1), 0);
  EXPECT_EQ(Mix_Paused(musicChannel), 1);
  EXPECT_EQ(Mix_Paused(effectChannel), 0);
  EXPECT_EQ(KitPauseMusic(0), 0);
  EXPECT_EQ(Mix_Paused(musicChannel), 0);
  EXPECT_EQ(KitStopMusic(), 0);
  EXPECT_EQ(Mix_Playing(musicChannel), 0);
  EXPECT_EQ(KitPlaySound(effect + 100), -1);
  EXPECT_EQ(KitPlayMusic(-1), -1);
}

// A theme, longer than a megabyte, is never held: SDL_mixer reads it from
// its file as it plays as the music, at the music's volume, paused and
// stopped as a held one is. Only played as an effect is it held.
TEST_F(KitSdlSoundTest, ALongSoundPlaysAsTheMusicFromItsFile) {
  std::string theme = (folder / "theme.wav").string();
  WriteTone(theme, Rate * 15);
  ASSERT_GT(fs::file_size(theme), std::uintmax_t{1} << 20);
  Start();
  int music = KitLoadSound(theme.c_str());
  ASSERT_GE(music, 0);
  EXPECT_EQ(KitPlayMusic(music), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Playing(), std::vector<int>{});
  EXPECT_EQ(Mix_VolumeMusic(-1), 77);
  EXPECT_EQ(KitSetSoundVolume(music, 50), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
  KitSdlSetMuted(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  KitSdlSetMuted(std::nullopt);
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
  EXPECT_EQ(KitPauseMusic(1), 0);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(KitPauseMusic(0), 0);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  // A held sound as the music takes the theme's place, and back again.
  int held = KitLoadSound(tone.c_str());
  EXPECT_EQ(KitPlayMusic(held), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Playing().size(), 1u);
  EXPECT_EQ(KitPlayMusic(music), 0);
  EXPECT_EQ(Playing(), std::vector<int>{});
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(KitStopMusic(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(KitPlaySound(music), 0);
  EXPECT_EQ(Playing().size(), 1u);
  EXPECT_EQ(KitDeleteAllSounds(0), 0);
  EXPECT_EQ(Playing(), std::vector<int>{});
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  // One that is no sound fails at once, as a short one does.
  std::string broken = (folder / "long_broken.wav").string();
  std::ofstream(broken) << "RIFF" << std::string(std::size_t{2} << 20, '\0');
  TakeNews();
  EXPECT_EQ(KitLoadSound(broken.c_str()), KitInvalidHandle);
  std::vector<KitNote> notes = TakeNews().notes;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].text.rfind(broken + ": ", 0), 0u) << notes[0].text;
}

TEST_F(KitSdlSoundTest, ThePlayersVolumesAndMuteComeOverTheGamesLevels) {
  KitHandSoundChoices({50, 25, std::nullopt});
  Start();
  int effect = KitLoadSound(tone.c_str());
  int music = KitLoadSound(tone.c_str());
  KitSetSoundVolume(music, 50);
  KitPlaySound(effect);
  int effectChannel = Playing().at(0);
  KitPlayMusic(music);
  int musicChannel = Playing().at(0) == effectChannel ? Playing().at(1) : Playing().at(0);
  EXPECT_EQ(Volume(effectChannel), 64);
  EXPECT_EQ(Volume(musicChannel), 16);
  // This run's --mute silences what plays, and gives it back when withdrawn.
  KitSdlSetMuted(true);
  EXPECT_TRUE(KitSdlMuted());
  EXPECT_EQ(Volume(effectChannel), 0);
  EXPECT_EQ(Volume(musicChannel), 0);
  KitSdlSetMuted(std::nullopt);
  EXPECT_EQ(Volume(effectChannel), 64);
  EXPECT_EQ(Volume(musicChannel), 16);
  // Neither is news: the program has nothing to keep.
  EXPECT_EQ(TakeNews().sound, std::nullopt);
  // M switches sound off, and hands the choice back at once to be kept;
  // with Ctrl, or held down and repeating, it does nothing.
  PressKeyCode(SDLK_m);
  EXPECT_TRUE(KitSdlMuted());
  EXPECT_EQ(Volume(musicChannel), 0);
  EXPECT_EQ(TakeNews().sound, (KitSoundChoices{50, 25, true}));
  PressKeyCode(SDLK_m, KMOD_LCTRL);
  PressKeyCode(SDLK_m, KMOD_NONE, 1);
  PressKeyCode(SDLK_n);
  EXPECT_TRUE(KitSdlMuted());
  EXPECT_EQ(TakeNews().sound, std::nullopt);
  PressKeyCode(SDLK_m, KMOD_LSHIFT);
  EXPECT_FALSE(KitSdlMuted());
  EXPECT_EQ(Volume(musicChannel), 16);
  // The volumes come back as they were handed down.
  EXPECT_EQ(TakeNews().sound, (KitSoundChoices{50, 25, false}));
  // Choices handed down while sounds play take hold at once, each held
  // from 0 to the loudest.
  KitHandSoundChoices({150, -5, std::nullopt});
  EXPECT_EQ(Volume(effectChannel), 128);
  EXPECT_EQ(Volume(musicChannel), 0);
  KitHandSoundChoices({std::nullopt, 100, true});
  EXPECT_EQ(Volume(effectChannel), 0);
  KitHandSoundChoices({std::nullopt, 100, false});
  EXPECT_EQ(Volume(effectChannel), 102);
  EXPECT_EQ(Volume(musicChannel), 64);
}

TEST_F(KitSdlSoundTest, MutedAsHandedDownStartsSilent) {
  KitHandSoundChoices({std::nullopt, std::nullopt, true});
  Start();
  int effect = KitLoadSound(tone.c_str());
  KitPlaySound(effect);
  EXPECT_TRUE(KitSdlMuted());
  EXPECT_EQ(Volume(Playing().at(0)), 0);
}

TEST_F(KitSdlSoundTest, WithoutADeviceEverySoundLoadsAndPlaysSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Start();
  testing::internal::CaptureStderr();
  int effect = KitLoadSound(tone.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_GE(effect, 0);
  KitSdlAudioFacts facts = KitSdlAudio();
  EXPECT_FALSE(facts.open);
  EXPECT_NE(facts.failure, "");
  EXPECT_EQ(KitSetSoundVolume(effect, 30), 0);
  EXPECT_EQ(KitPlaySound(effect), 0);
  EXPECT_EQ(KitPlayMusic(effect), 0);
  EXPECT_EQ(KitPauseMusic(1), 0);
  EXPECT_EQ(KitStopMusic(), 0);
  // A theme only has its head decoded, and plays silently too.
  std::string theme = (folder / "theme.wav").string();
  WriteTone(theme, Rate * 15);
  int music = KitLoadSound(theme.c_str());
  ASSERT_GE(music, 0);
  EXPECT_EQ(KitPlayMusic(music), 0);
  EXPECT_EQ(KitPlaySound(music), 0);
  EXPECT_EQ(KitStopMusic(), 0);
  // What cannot be read as a sound fails alike with a device or without,
  // and is noted once however often it is asked for; the kit prints nothing.
  TakeNews();
  testing::internal::CaptureStderr();
  EXPECT_EQ(KitLoadSound(broken.c_str()), KitInvalidHandle);
  EXPECT_EQ(KitLoadSound(broken.c_str()), KitInvalidHandle);
  std::string longBroken = (folder / "long_broken.wav").string();
  std::ofstream(longBroken) << "RIFF" << std::string(std::size_t{2} << 20, '\0');
  EXPECT_EQ(KitLoadSound(longBroken.c_str()), KitInvalidHandle);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::vector<KitNote> notes = TakeNews().notes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].kind, KitNoteKind::Warning);
  EXPECT_EQ(notes[0].text.rfind(broken + ": ", 0), 0u) << notes[0].text;
  EXPECT_EQ(notes[1].text.rfind(longBroken + ": ", 0), 0u) << notes[1].text;
}

// A sound is checked as every file read from outside is: a FIFO in its
// place never hangs the game, a folder is no sound.
TEST_F(KitSdlSoundTest, ABrokenFileFailsWithADeviceToo) {
  Start();
  KitLoadSound(tone.c_str());
  TakeNews();
  std::string fifo = (folder / "fifo.wav").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string empty = (folder / "empty.wav").string();
  std::ofstream{empty};
  for (const std::string& path :
       {broken, (folder / "none.wav").string(), fifo, folder.string(), empty}) {
    EXPECT_EQ(KitLoadSound(path.c_str()), KitInvalidHandle) << path;
  }
  std::vector<KitNote> notes = TakeNews().notes;
  std::vector<std::string> said;
  for (const KitNote& note : notes) said.push_back(note.text);
  ASSERT_EQ(said.size(), 5u);
  EXPECT_EQ(said[1], folder.string() + "/none.wav: no such file");
  EXPECT_EQ(said[2], fifo + ": not a regular file");
  EXPECT_EQ(said[3], folder.string() + ": a folder, not a file");
  EXPECT_EQ(said[4], empty + ": empty file");
  EXPECT_TRUE(KitSdlAudio().open);
}

TEST_F(KitSdlSoundTest, VerboseSaysWhatBecameOfTheSoundInOneNote) {
  struct Case {
    const char* driver;
    std::string start;
    std::string end;
  };
  for (const Case& c :
       {Case{"dummy", "sound on dummy (44100 Hz, 1 channel, signed 16-bit, 512-frame buffer)", ""},
        Case{"no-such-driver", "no sound: ", "; the game plays silently"}}) {
    for (bool verbose : {true, false}) {
      setenv("SDL_AUDIODRIVER", c.driver, 1);
      KitSdlSetVerbose(verbose);
      testing::internal::CaptureStderr();
      Start();
      std::vector<KitNote> atInit = TakeNews().notes;
      KitLoadSound(tone.c_str());
      KitLoadSound(tone.c_str());
      std::vector<KitNote> notes = TakeNews().notes;
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      for (const KitNote& note : atInit) EXPECT_EQ(note.text.find("sound"), std::string::npos);
      if (!verbose) {
        // No sound device is no fault: nothing to say unasked.
        EXPECT_EQ(notes, std::vector<KitNote>{}) << c.driver;
      } else {
        ASSERT_EQ(notes.size(), 1u) << c.driver;
        EXPECT_EQ(notes[0].kind, KitNoteKind::Said);
        EXPECT_EQ(notes[0].text.rfind(c.start, 0), 0u) << notes[0].text;
        EXPECT_TRUE(notes[0].text.ends_with(c.end)) << notes[0].text;
      }
      KitEnd();
    }
  }
}

TEST_F(KitSdlSoundTest, KitDeleteAllSoundsReleasesWhatWasLoaded) {
  Start();
  int first = KitLoadSound(tone.c_str());
  int second = KitLoadSound(tone.c_str());
  KitPlaySound(first);
  KitPlayMusic(second);
  EXPECT_EQ(KitSdlReadStats().liveSounds, 2);
  EXPECT_EQ(KitDeleteAllSounds(0), 0);
  EXPECT_EQ(KitSdlReadStats().liveSounds, 0);
  EXPECT_EQ(Playing(), std::vector<int>{});
  EXPECT_EQ(KitPlaySound(first), -1);
  EXPECT_EQ(KitPlayMusic(second), -1);
  // Loaded afresh, a sound gets a new handle.
  EXPECT_GT(KitLoadSound(tone.c_str()), second);
}

}  // namespace
